#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/Asset.h"
#include "platform/data/FieldTraits.h"
#include "platform/math/Color.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// Which sides of the road a scenery layer fills: Far is +z, the side the ride camera looks
/// across; Near is -z, behind and beside the camera.
enum class ScenerySide { Both, Far, Near };

/// One kind of scenery a theme scatters along the track: copies of a prefab in slots every
/// `spacing` metres on each side, at a random distance from the road.
struct SceneryLayer {
    /// Metres of |z| every piece of scenery keeps clear: the road, its kerbs and the riders' flight.
    static constexpr float kClearance = 16.0f;
    /// The farthest a layer places anything, metres of |z| (the fog hides the rest).
    static constexpr float kMaxDistance = 3000.0f;

    /// The prefab copied ("prefabs/scenery/Tree.json"); missing: the layer places nothing.
    Ref<GameObject> prefab;
    /// Metres along x between two slots on one side, 2..2000.
    float spacing = 20.0f;
    /// Chance that a slot gets a copy, 0..1.
    float chance = 1.0f;
    /// Distance range from the road's centre line, metres of |z|, kClearance..kMaxDistance.
    glm::vec2 distance{20.0f, 60.0f};
    /// Range of metres above the ground the copy stands (clouds float), -50..1000.
    glm::vec2 height{0.0f, 0.0f};
    ScenerySide side = ScenerySide::Both;
    /// Shown only near the player, in chunks along the track; off: always shown (far landscape).
    bool culled = true;
};

/// The look of a level: the road's colours, the ground beside it, the sky, fog and light, and
/// the scenery scattered along it ("settings/themes/Meadow.json").
class TrackTheme : public Asset {
public:
    /// Road surface.
    Color surfaceColor{0.36f, 0.37f, 0.40f, 1.0f};
    /// Bands across the road.
    Color bandColor{0.42f, 0.43f, 0.46f, 1.0f};
    /// Metres from the start of one band to the next, 0 (no bands) or 2..1000.
    float bandEvery = 24.0f;
    /// Metres of road one band covers, 0..bandEvery.
    float bandLength = 12.0f;
    /// Raised kerbs along both edges, in blocks alternating with the lane-mark colour.
    Color kerbColor{0.85f, 0.15f, 0.15f, 1.0f};
    /// Dashed lines between the lanes and solid lines along the edges.
    Color laneMarkColor{0.95f, 0.95f, 0.92f, 1.0f};
    /// The track's short side walls down to the ground: an embankment, the ground's colour darker.
    Color sideColor{0.34f, 0.44f, 0.22f, 1.0f};
    /// The ground either side of the road.
    Color groundColor{0.45f, 0.68f, 0.32f, 1.0f};
    /// Metres the ground climbs 600 m off the road (valley walls), -100..1000.
    float valleyRise = 60.0f;
    /// Metres of rolling in the ground away from the road, 0..100.
    float groundRoughness = 4.0f;
    Color skyTop{0.18f, 0.42f, 0.88f, 1.0f};
    Color skyHorizon{0.8f, 0.88f, 0.97f, 1.0f};
    /// Below the horizon, past the ground's far edge.
    Color skyBottom{0.55f, 0.6f, 0.55f, 1.0f};
    Color fogColor{0.8f, 0.88f, 0.97f, 1.0f};
    /// Metres from the camera where fog begins and where it hides everything, 0..5000 (end above start).
    float fogStart = 200.0f;
    float fogEnd = 1200.0f;
    /// Light on every surface regardless of the sun.
    Color ambientColor{0.45f, 0.5f, 0.6f, 1.0f};
    /// The sun's colour and strength, intensity 0..8.
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.1f;
    /// Scenery layers, placed in this order.
    std::vector<SceneryLayer> scenery;
    /// Seeds the scenery's own random stream, so a level looks the same on every load.
    int seed = 1;
};

/// A theme named by its file ({"asset": "settings/themes/Meadow.json"}) and loaded when the track
/// wakes, so that a missing or broken theme costs the level its look (reported once), never the
/// level itself.
struct TrackThemeLink {
    /// Path below the asset folder; empty for none.
    std::string path;
};

/// {"asset": path}; the path is checked to stay inside the asset folder, the file is not read yet.
template <>
struct FieldTraits<TrackThemeLink> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, TrackThemeLink& v, ReadContext& c) {
        if (!j.is_object() || j.size() != 1 || !j.contains("asset")) c.Expected("{\"asset\": path}", j);
        PathScope scope(c, "asset");
        ReadAssetPath(j["asset"], v.path, "theme", c);
    }
};

} // namespace vesk
