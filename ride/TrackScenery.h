#pragma once

#include "platform/scene/GameObject.h"

namespace vesk {

class TrackGround;
class TrackTheme;

/// Scatters a theme's scenery along a track, standing on its ground: the culled layers in chunks
/// along x, each switched on and off as one by a SmartCulling, the others (far landscape) always
/// shown. Placement and every random variation of the prefabs (their random appliers) come from
/// a stream seeded by the theme, so a level looks the same on every load, and the game's own
/// stream is left exactly as it was, so no ride changes. Nothing comes nearer the road's centre
/// line than SceneryLayer::kClearance.
class TrackScenery {
public:
    /// Metres along x of one chunk.
    static constexpr float kChunkLength = 100.0f;
    /// Metres before the track's start and past its end that get scenery.
    static constexpr float kBefore = 150.0f;
    static constexpr float kAfter = 400.0f;

    /// Builds the scenery under `root` (whose object space is the track's) for a track `length`
    /// metres long.
    static void Build(GameObject& root, const TrackTheme& theme, const TrackGround& ground, float length);
};

} // namespace vesk
