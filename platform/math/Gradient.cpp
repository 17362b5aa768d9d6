/*
 * Looks up colour and alpha separately, so the two key lists may differ in length and times, then
 * joins the results into one colour. Both lookups share one template, which relies on the
 * constructor's sorting.
 */
#include "platform/math/Gradient.h"

#include <algorithm>

namespace vesk {
namespace {

template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float time, Gradient::Mode mode, Value fallback, Get get, Mix mix) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after time ends the segment. With keys at 0.25 and 0.75, time 0.5
        // gives t = 0.5 in Blend and the 0.75 key's value in Fixed.
        if (time <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            if (mode == Gradient::Mode::Fixed) return get(b);
            const float span = b.time - a.time;
            const float t = span > 0 ? (time - a.time) / span : 1.0f;
            return mix(get(a), get(b), t);
        }
    }
    // A NaN time fails every comparison above and ends here, at the last key.
    return get(keys.back());
}

} // namespace

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, Mode mode)
    : colors_(std::move(colors)), alphas_(std::move(alphas)), mode_(mode) {
    std::stable_sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    Color c = Sample(colors_, time, mode_, Color::White(), [](const GradientColorKey& k) { return k.color; },
                     [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
    // Overwrites the alpha that came from the colour keys.
    c.a = Sample(alphas_, time, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
                 [](float a, float b, float t) { return a + (b - a) * t; });
    return c;
}

} // namespace vesk
