/*
 * Reads keyframe tracks from JSON and evaluates them. Read checks for the increasing key times
 * that Sample's search and division rely on; LocalTime maps play time into the length of the
 * clip's longest track.
 */
#include "platform/animator/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vesk {

glm::vec3 ClipTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; the one before it exists since time is past the first key.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    // a.time <= time < b.time holds here, so the divisor is above 0. With keys at 1 s and 3 s,
    // time 1.5 gives 0.25, a quarter of the way from a to b.
    const Key& a = *(next - 1);
    const Key& b = *next;
    return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

void FieldTraits<ClipTrack>::Read(const Json& j, ClipTrack& v, ReadContext& c) {
    if (!j.is_array()) c.Expected("an array of keys [time, x, y, z]", j);
    std::vector<ClipTrack::Key> keys;
    keys.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(c, i);
        const Json& k = j[i];
        if (!k.is_array() || k.size() != 4) c.Expected("a key [time, x, y, z]", k);
        float f[4];
        for (size_t n = 0; n < 4; ++n) {
            PathScope inner(c, n);
            f[n] = ReadNumber(k[n], c);
        }
        // NaN would slip through the comparison with 0, hence the separate finite test.
        if (!std::isfinite(f[0]) || f[0] < 0.0f) c.Fail("key time " + std::to_string(f[0]) + " is below 0");
        if (!keys.empty() && f[0] <= keys.back().time)
            c.Fail("key time " + std::to_string(f[0]) + " is not after the previous key's " +
                   std::to_string(keys.back().time));
        keys.push_back({f[0], {f[1], f[2], f[3]}});
    }
    v.keys = std::move(keys);
}

float AnimationClip::Length() const { return std::max({position.Length(), rotation.Length(), scale.Length()}); }

float AnimationClip::LocalTime(float time) const {
    const float length = Length();
    // fmod by 0 would give NaN.
    if (length <= 0.0f) return 0.0f;
    if (!loop) return std::min(time, length);
    // With length 2, time 5 gives 1 and time 2 gives 0, so the exact end already shows the start.
    return std::fmod(std::max(time, 0.0f), length);
}

} // namespace vesk
