/*
 * Drives an engine frame by frame to check a frame rate counter and a component that sets the
 * target frame rate. The counter adds up frames and scaled time until an interval has passed,
 * publishes their quotient and carries the surplus time into the next interval. Both components
 * answer a bad setting with a logged error that names their object, and the tests read it through
 * a log capture.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/FPSBooster.h"
#include "utilities/FpsCounter.h"

namespace vesk {
namespace {

class FpsCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
    }
    GameObject& NewObject() { return engine->ActiveScene().CreateObject("Meter"); }
    // dt is the unscaled frame length; the engine applies the time scale on top of it.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(FpsCounterTest, MeasuresOnceTheCountedTimePassesTheIntervalAndCarriesTheRemainder) {
    auto* counter = NewObject().AddComponent<FpsCounter>();
    Frames(29, 1.0f / 30);
    EXPECT_FLOAT_EQ(counter->FPS(), 0.0f) << "0.97 s counted: no measurement yet";
    EXPECT_EQ(counter->frameCount, 29);

    Frames(1, 1.0f / 30);
    EXPECT_NEAR(counter->FPS(), 30.0f, 0.01f);
    EXPECT_EQ(counter->frameCount, 0);
    EXPECT_NEAR(counter->dt, 0.0f, 1e-5f) << "only the remainder past 1 s is kept";

    // Slower frames: measured after 23 frames (23 × 0.045 = 1.035 s), 0.035 s carried over.
    Frames(22, 0.045f);
    // 22 × 0.045 = 0.99 s, still short of the interval, so the previous result stays readable.
    EXPECT_NEAR(counter->FPS(), 30.0f, 0.01f);
    Frames(1, 0.045f);
    EXPECT_NEAR(counter->FPS(), 23 / 1.035f, 0.01f);
    EXPECT_NEAR(counter->dt, 0.035f, 1e-4f);
}

TEST_F(FpsCounterTest, CountsScaledTimeAndHonoursTheUpdateRate) {
    auto* counter = NewObject().AddComponent<FpsCounter>();
    counter->updateRate = 4; // every 0.25 s of game time
    engine->GetTime().SetTimeScale(0.5f);
    // 0.015 s of game time per frame; real time would pass 0.25 s after 9 frames already.
    Frames(16, 0.03f);
    EXPECT_FLOAT_EQ(counter->FPS(), 0.0f);
    Frames(1, 0.03f);
    EXPECT_NEAR(counter->FPS(), 17 / 0.255f, 0.1f) << "frames per scaled second";
}

TEST_F(FpsCounterTest, BadUpdateRateIsReportedAndFallsBackToOncePerSecond) {
    test::LogCapture log;
    auto* counter = NewObject().AddComponent<FpsCounter>();
    // The counter replaces the bad rate with 1, so 31 frames log a single error instead of one per
    // frame.
    counter->updateRate = 0;
    Frames(31, 1.0f / 30);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("FpsCounter on 'Meter'"), std::string::npos) << log.Errors()[0];
    EXPECT_FLOAT_EQ(counter->updateRate, 1.0f);
    EXPECT_NEAR(counter->FPS(), 30.0f, 0.01f);
}

TEST(FPSBoosterTest, SetsTheTargetFrameRateBeforeTheFirstFrameAndRefusesBadValues) {
    test::RegisterTypesThroughUtilities();
    auto engine = test::MakeEngine();
    auto* booster = engine->ActiveScene().CreateObject("Booster").AddComponent<FPSBooster>();
    // Adding the component does not set the rate yet; that happens in the course of the first
    // engine frame.
    EXPECT_EQ(engine->GetTime().TargetFrameRate(), -1);
    engine->Frame(1.0f / 60);
    EXPECT_EQ(engine->GetTime().TargetFrameRate(), 60);

    test::LogCapture log;
    auto* bad = engine->ActiveScene().CreateObject("Bad").AddComponent<FPSBooster>();
    // Set before the next frame, in which the component reads it. The refusal leaves the 60 set
    // earlier in place.
    bad->_desiredFPS = 0;
    engine->Frame(1.0f / 60);
    EXPECT_EQ(engine->GetTime().TargetFrameRate(), 60);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("FPSBooster on 'Bad'"), std::string::npos);
    (void)booster;
}

} // namespace
} // namespace vesk
