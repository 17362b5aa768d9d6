/*
 * Checks the easing curves by properties instead of stored samples: exact ends, symmetry between
 * the in and out forms, and the traits that set one family apart from another. The family table
 * drives the symmetry test, while the end test walks the enum itself.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/tween/Ease.h"

namespace vesk {
namespace {

struct EaseFamily {
    const char* name;
    Ease in, out, inOut;
    bool inOutIsScaledIn; // back and elastic shape their in-out form with their own constants
};

const EaseFamily kFamilies[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
};

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // Relies on the enum running from 0 without gaps and Custom being last; an ease added after
    // Custom would not be tested.
    for (int i = 0; i <= static_cast<int>(Ease::Custom); ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Just inside the ends the value is already close to them: no jump at the ends.
        EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(Evaluate(ease, 1 - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(Ease, InIsTheMirrorOfOutAndInOutPassesTheMiddle) {
    for (const EaseFamily& f : kFamilies) {
        SCOPED_TRACE(f.name);
        for (float t : {0.1f, 0.25f, 0.4f, 0.7f, 0.9f}) {
            // For a squared curve at 0.25, in gives 0.0625 and out at 0.75 gives 0.9375, which add
            // up to 1.
            EXPECT_NEAR(Evaluate(f.in, t), 1 - Evaluate(f.out, 1 - t), 1e-4f) << t;
            // The in-out form runs the in form over the first half, scaled to half the range.
            if (t < 0.5f && f.inOutIsScaledIn) {
                // Only 0.1, 0.25 and 0.4 get here. A squared curve at 0.25 gives in(0.5) / 2 =
                // 0.125.
                EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2 * t) / 2, 1e-4f) << t;
            }
        }
        EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-4f);
    }
}

TEST(Ease, ShapesOfTheFamilies) {
    EXPECT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
    EXPECT_EQ(Evaluate(Ease::Custom, 0.3f), 0.3f) << "the curve lives on the tween";
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f) << "back pulls back first";
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "and overshoots on the way out";
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.0f);
    // At the middle the fifth power is about 0.031 and the square 0.25.
    EXPECT_LT(Evaluate(Ease::InQuint, 0.5f), Evaluate(Ease::InQuad, 0.5f)) << "higher powers start slower";
    // Adding 0.01f gathers rounding error, so the last sample may miss 1 slightly; the end test
    // covers that point exactly.
    for (float t = 0; t <= 1; t += 0.01f) {
        EXPECT_GE(Evaluate(Ease::OutBounce, t), 0.0f);
        EXPECT_LE(Evaluate(Ease::OutBounce, t), 1.0f);
    }
    // 1 / 2.75 is about 0.364, where the first arc meets the end value before the curve drops
    // again.
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f) << "the first bounce touches the end";
}

} // namespace
} // namespace vesk
