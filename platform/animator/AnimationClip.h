#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/Asset.h"
#include "platform/data/FieldTraits.h"

namespace vesk {

/// One animated channel of a clip: 3D keys at increasing times, sampled linearly between keys and
/// held at the first and last value outside them. JSON form: [[time, x, y, z], ...], times in
/// seconds, at least 0 and strictly increasing; an empty array animates nothing.
struct ClipTrack {
    /// One key: a value at a time.
    struct Key {
        float time = 0.0f;       ///< seconds from the clip's start
        glm::vec3 value{0.0f};  ///< the channel's value at `time`
    };

    /// Keys in increasing time order.
    std::vector<Key> keys;

    /// True when the track holds no key (the channel is not animated).
    bool Empty() const { return keys.empty(); }
    /// Time of the last key, seconds; 0 without keys.
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
    /// The value at `time` seconds; (0, 0, 0) without keys.
    glm::vec3 Sample(float time) const;
};

template <>
struct FieldTraits<ClipTrack> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, ClipTrack& v, ReadContext& c);
};

/// A keyframed transform animation asset ("clips/Wave.json"): local position, rotation (Euler
/// degrees, z then x then y, interpolated per angle so keys may turn past 360) and scale keys.
/// ClipPlayer plays it on an object.
class AnimationClip : public Asset {
public:
    /// Editor-set: starts again from 0 at the end; otherwise the last pose is held.
    bool loop = false;
    /// Editor-set: local position keys; empty leaves the position alone.
    ClipTrack position;
    /// Editor-set: local Euler angle keys in degrees; empty leaves the rotation alone.
    ClipTrack rotation;
    /// Editor-set: local scale keys; empty leaves the scale alone.
    ClipTrack scale;

    /// Seconds from the start to the last key of any track; 0 for a clip without keys.
    float Length() const;
    /// The clip's own time at `time` seconds of play: wrapped into the length when looping,
    /// else held at the length.
    float LocalTime(float time) const;
    /// Whether a play that has run `time` seconds has ended (never for a looping clip).
    bool Ended(float time) const { return !loop && time >= Length(); }
};

} // namespace vesk
