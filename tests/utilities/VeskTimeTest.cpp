/*
 * Checks how VeskTime's scale setter and slow-motion effect change the engine clock. The fixture
 * builds a new engine for each test, and the slow-motion tests advance it in frames of 1/60
 * second. Throughout, the physics step is expected to equal the time scale times 0.02.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/Error.h"
#include "platform/tween/TweenManager.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskTime.h"

namespace vesk {
namespace {

class VeskTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
    }
    Time& time() { return engine->GetTime(); }
    // Runs 1/60-second frames until real time reaches `seconds`.
    void RunUntilReal(double seconds) {
        while (time().RealTime() < seconds - 1e-9) engine->Frame(1.0f / 60);
    }
    std::unique_ptr<Engine> engine;
};

// At scale 0.5 a real second holds 0.5 game seconds, or 50 steps of 0.01; at 2 it holds 2 game
// seconds, again 50 steps of 0.04. A negative value is clamped to 0, which gives a zero step.
TEST_F(VeskTimeTest, TimeScaleSetterKeepsPhysicsStepsPerRealSecond) {
    struct Case {
        float value, scale, step;
    };
    for (const Case& c : {Case{0.5f, 0.5f, 0.01f}, Case{0.0f, 0.0f, 0.0f}, Case{2.0f, 2.0f, 0.04f}, Case{-1.0f, 0.0f, 0.0f}}) {
        VeskTime::SetTimeScale(engine->Services(), c.value);
        EXPECT_FLOAT_EQ(VeskTime::TimeScale(engine->Services()), c.scale) << c.value;
        EXPECT_FLOAT_EQ(time().FixedDeltaTime(), c.step) << c.value;
    }
}

TEST_F(VeskTimeTest, NonFiniteTimeScaleIsRefusedAndChangesNothing) {
    // A scale other than 1 is set first, so a refused call that reset the clock to its default
    // would also be caught.
    VeskTime::SetTimeScale(engine->Services(), 0.5f);
    EXPECT_THROW(VeskTime::SetTimeScale(engine->Services(), std::numeric_limits<float>::quiet_NaN()), Error);
    EXPECT_THROW(VeskTime::SetTimeScale(engine->Services(), std::numeric_limits<float>::infinity()), Error);
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.01f);
}

TEST_F(VeskTimeTest, SlowMoEasesDownOnGameTimeHoldsAndReturnsOnRealTime) {
    VeskTime::SlowMo(engine->Services());
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.0f) << "fire and forget: nothing changes before the first frame";

    engine->Frame(1.0f / 60);
    const float first = time().TimeScale();
    EXPECT_LT(first, 1.0f);
    EXPECT_GT(first, VeskTime::SlowMoTimeScale);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), first * 0.02f) << "the physics step follows every update";

    // The way down takes 0.3 s of game time, which the slowing itself stretches in real time.
    while (time().GameTime() < 0.3) engine->Frame(1.0f / 60);
    // One more frame lets the ease reach its end value once game time has passed 0.3 s.
    engine->Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.2f);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.2f * 0.02f);
    EXPECT_GT(time().RealTime(), 0.5);

    // 89 frames reach about 1.483 s; the 90th would land on 1.5 s.
    RunUntilReal(1.48); // the last frame before 1.5 s
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.2f) << "held until 1.5 s of real time";
    // The way down uses about 0.3 s of game time, and the remaining real time, under 1 s at scale
    // 0.2, adds less than 0.2 s.
    EXPECT_LT(time().GameTime(), 0.5) << "a game-time wait would still be far from over";

    RunUntilReal(1.55);
    const float rising = time().TimeScale();
    EXPECT_GT(rising, 0.2f);
    EXPECT_LT(rising, 1.0f);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), rising * 0.02f);

    RunUntilReal(2.2);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.02f);
    RunUntilReal(3.0);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.0f);
}

TEST_F(VeskTimeTest, SlowMoReturnsToNormalEvenWhenAllTweensAreKilled) {
    VeskTime::SlowMo(engine->Services());
    // At 1.0 s the scale is being held, so the kill lands before the return has begun.
    RunUntilReal(1.0);
    engine->Tweens().KillAll(); // what a scene exit does when configured to clear tweens
    RunUntilReal(2.5);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.02f);
}

} // namespace
} // namespace vesk
