/*
 * Drives the static haptic helper through a test engine and checks the pulses that the engine's
 * haptics recorded. A request passes two gates: a spacing of 0.3 s of game time since the last
 * accepted one and, for the named strengths, values read from the HapticSettings asset. SetUp
 * writes that asset into a temporary folder, a test may delete it, and Start then builds the
 * engine on the folder. The spacing lives in static state that outlasts an engine, so it is reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/haptics/Haptics.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskHaptic.h"

namespace vesk {
namespace {

// An asset folder of its own, with or without the HapticSettings asset.
class VeskHapticTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        root = std::filesystem::temp_directory_path() /
               ("vesk-haptic-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "settings");
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "settings/HapticSettings.json")
            << R"({"lightAmplitude": 40, "lightDuration": 10, "mediumAmplitude": 120, "mediumDuration": 25,
                  "heavyAmplitude": 255, "heavyDuration": 60})";
        VeskHaptic::ResetLastTime();
    }
    void TearDown() override {
        // The engine goes first, while the asset folder it was built on still exists.
        engine.reset();
        std::filesystem::remove_all(root);
        VeskHaptic::ResetLastTime();
    }
    // Kept out of SetUp so that a test can delete the settings file before an engine exists.
    // Pulses and Frames use the engine, so they need this call first.
    void Start() { engine = test::MakeEngine(root.string()); }
    const std::vector<HapticPulse>& Pulses() { return engine->GetHaptics().Recorded(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60);
    }
    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(VeskHapticTest, StrengthsUseTheirSettings) {
    Start();
    VeskHaptic::HapticLight(engine->ActiveScene());
    // Eighteen frames of 1/60 s are 0.3 s, just enough for the next request to be accepted.
    Frames(18);
    VeskHaptic::HapticMedium(engine->ActiveScene());
    Frames(18);
    VeskHaptic::HapticHard(engine->ActiveScene());
    ASSERT_EQ(Pulses().size(), 3u);
    EXPECT_EQ(Pulses()[0].durationMs, 10);
    EXPECT_EQ(Pulses()[0].amplitude, 40);
    EXPECT_EQ(Pulses()[1].durationMs, 25);
    EXPECT_EQ(Pulses()[1].amplitude, 120);
    EXPECT_EQ(Pulses()[2].durationMs, 60);
    EXPECT_EQ(Pulses()[2].amplitude, 255);
}

TEST_F(VeskHapticTest, RequestsInsideTheSpacingOfGameTimeAreDropped) {
    struct Case {
        int framesApart;
        size_t pulses;
    };
    for (const Case& c : {Case{12, 1}, Case{18, 2}, Case{30, 2}}) { // 0.2 s, 0.3 s, 0.5 s
        Start();
        Frames(5); // away from game time 0
        VeskHaptic::HapticMedium(engine->ActiveScene());
        Frames(c.framesApart);
        VeskHaptic::HapticMedium(engine->ActiveScene());
        EXPECT_EQ(Pulses().size(), c.pulses) << c.framesApart << " frames apart";
        // The next case gets a new engine whose game time starts over, so a next allowed time left
        // from this one could drop its first request.
        engine.reset();
        VeskHaptic::ResetLastTime();
    }
}

TEST_F(VeskHapticTest, SpacingCountsGameTimeNotRealTimeAndResetLetsTheNextThrough) {
    Start();
    engine->GetTime().SetTimeScale(0.5f);
    VeskHaptic::Haptic(engine->ActiveScene(), 30, 100);
    Frames(30); // 0.5 s real, 0.25 s game time
    VeskHaptic::Haptic(engine->ActiveScene(), 30, 100);
    EXPECT_EQ(Pulses().size(), 1u);
    // No frame runs between here and the next call, so the reset alone lets it through.
    VeskHaptic::ResetLastTime();
    VeskHaptic::Haptic(engine->ActiveScene(), 30, 100);
    EXPECT_EQ(Pulses().size(), 2u);
    EXPECT_FLOAT_EQ(VeskHaptic::timeOfNextHaptic, static_cast<float>(engine->GetTime().GameTime() + 0.3));
}

TEST_F(VeskHapticTest, SettingsLoadedAheadServeTheFirstRequest) {
    Start();
    VeskHaptic::LoadSettings(engine->ActiveScene());
    // The file is no longer looked for: the asset loaded ahead answers.
    std::filesystem::remove(root / "settings/HapticSettings.json");
    test::LogCapture log;
    VeskHaptic::HapticMedium(engine->ActiveScene());
    ASSERT_EQ(Pulses().size(), 1u);
    EXPECT_EQ(Pulses()[0].durationMs, 25);
    EXPECT_EQ(Pulses()[0].amplitude, 120);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(VeskHapticTest, LoadingMissingSettingsAheadReportsNothingUntilARequest) {
    std::filesystem::remove(root / "settings/HapticSettings.json");
    Start();
    test::LogCapture log;
    VeskHaptic::LoadSettings(engine->ActiveScene());
    EXPECT_TRUE(log.Errors().empty());
    VeskHaptic::HapticMedium(engine->ActiveScene());
    EXPECT_TRUE(Pulses().empty());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(VeskHapticTest, MissingSettingsDropTheRequestAndAreReportedOnce) {
    std::filesystem::remove(root / "settings/HapticSettings.json");
    Start();
    test::LogCapture log;
    VeskHaptic::HapticMedium(engine->ActiveScene());
    // Half a second passes, so the spacing cannot be what stops the second request.
    Frames(30);
    VeskHaptic::HapticLight(engine->ActiveScene());
    EXPECT_TRUE(Pulses().empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("HapticSettings"), std::string::npos);
    // Comes in the same frame as the dropped light request and still plays, so a request without
    // settings does not start the spacing.
    VeskHaptic::Haptic(engine->ActiveScene(), 20, 50);
    EXPECT_EQ(Pulses().size(), 1u) << "explicit values need no settings";
}

} // namespace
} // namespace vesk
