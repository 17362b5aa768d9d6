/*
 * Runs the clip reactor in a real engine rather than calling it directly. The fixture writes clips
 * and a scene as JSON into a temporary folder, Load brings the scene up, a test pushes game
 * states, and Run steps frames so the reactor can respond. The outcome is read from the
 * ClipPlayer's current clip or from the dancer's x position. Load must come before Playing or X,
 * because dancer is null until then.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/animator/ClipPlayer.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/PlayAnimationClipOnGameState.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

// Fixed frame length, so a stretch of time is a known number of frames: the 0.5 delay below takes
// ten.
constexpr float kFrame = 0.05f;

// A scene "Stage" whose object "Dancer" carries the reactor set up by `reactor` (JSON fields),
// with a ClipPlayer unless `withPlayer` is false; clips Idle, Wave and Bow stand at x = 1, 2, 3.
class PlayAnimationClipOnGameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        // Fixes the random sequence, so that a draw made during a test repeats from run to run.
        VeskMath::Seed(3);
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() /
               ("vesk-clip-reactor-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "clips");
        std::filesystem::create_directories(root / "scenes");
        // Each clip has one key with its own x, so the position alone tells which clip is showing.
        Write("clips/Idle.json", R"({"position": [[0, 1, 0, 0]]})");
        Write("clips/Wave.json", R"({"position": [[0, 2, 0, 0]]})");
        Write("clips/Bow.json", R"({"position": [[0, 3, 0, 0]]})");
        engine = test::MakeEngine(root.string());
    }
    void TearDown() override {
        // The engine goes first, while the files it was pointed at still exist.
        engine.reset();
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // scene load reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    void Load(const std::string& reactor, bool withPlayer = true) {
        // The separating comma is part of this string, so the component list stays valid JSON when
        // the player is left out.
        const std::string player = withPlayer ? R"({"type": "ClipPlayer"}, )" : "";
        Write("scenes/Stage.json", R"({"objects": [{"name": "Dancer", "components": [)" + player +
                                       R"({"type": "PlayAnimationClipOnGameState", )" + reactor + "}]}]}");
        engine->Scenes().LoadSceneNow("Stage");
        dancer = engine->ActiveScene().Find("Dancer");
    }
    void Run(float seconds) {
        // Rounds instead of truncating: 0.45 / 0.05 in floats may land just under 9, which would
        // lose a frame.
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) engine->Frame(kFrame);
    }
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(engine->ActiveScene()); }
    float X() const { return dancer->GetTransform().LocalPosition().x; }
    const std::string& Playing() {
        // Static because the method returns a reference, which a local string would leave
        // dangling.
        static const std::string none = "none";
        const AnimationClip* c = dancer->GetComponent<ClipPlayer>()->Current();
        return c ? c->Name() : none;
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
    GameObject* dancer = nullptr;
};

TEST_F(PlayAnimationClipOnGameStateTest, TheOneWinClipPlaysAfterTheDelayWithTheBlend) {
    Load(R"("_delay": 0.5, "_blend": 0.2, "_onWin": [{"asset": "clips/Wave.json"}])");
    Machine().Push<RunningState>();
    Machine().Push<WinState>();
    // Nine frames reach 0.45, short of the delay; eleven reach 0.55, past it. At 0.65 the 0.2
    // blend is still under way, and at 0.8 it is complete.
    Run(0.45f);
    EXPECT_EQ(Playing(), "none");
    Run(0.1f);
    EXPECT_EQ(Playing(), "Wave");
    Run(0.1f);
    EXPECT_LT(X(), 2.0f) << "still fading in";
    Run(0.15f);
    EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST_F(PlayAnimationClipOnGameStateTest, StartListPlaysOnceAndAWinPlaysTheWinThenTheFinishList) {
    Load(R"("_blend": 0, "_onStart": [{"asset": "clips/Idle.json"}], "_onWin": [{"asset": "clips/Wave.json"}],
            "_onGameFinish": [{"asset": "clips/Bow.json"}])");
    Run(0.1f);
    EXPECT_EQ(Playing(), "Idle");
    Machine().Push<RunningState>();
    Run(0.1f);
    EXPECT_EQ(Playing(), "Idle") << "nothing to play on run";
    Machine().Push<WinState>();
    Run(0.1f);
    // The win triggers both lists in turn, and Bow, the later one, is what remains after two
    // frames.
    EXPECT_EQ(Playing(), "Bow");
}

TEST_F(PlayAnimationClipOnGameStateTest, WithoutAClipPlayerEachStepEndsAndTheErrorIsLoggedOnce) {
    // Capturing starts before Load, so errors raised while loading would count as well.
    test::LogCapture log;
    Load(R"("_onRunning": [{"asset": "clips/Idle.json"}], "_onWin": [{"asset": "clips/Wave.json"}])", false);
    Machine().Push<RunningState>();
    Run(0.1f);
    Machine().Push<WinState>();
    Run(0.1f);
    const auto errors = log.Errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("no ClipPlayer") != std::string::npos; }),
              1);
    // Two states had a clip to play, yet one message is expected in total, which also rules out
    // errors of other kinds.
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace vesk
