/*
 * Checks how ClipPlayer blends, times and loads animation clips. SetUp writes small JSON clips
 * into a temporary asset folder, Clip loads one through the asset database, Player adds a player
 * to a new object, and Run advances the engine in fixed frames. The tests then read clip weights
 * and mostly the local x position, so that a blend shows up in a single number. A parameterised
 * suite on the same fixture feeds in malformed clips and checks the file, JSON path and message of
 * the error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/animator/AnimationClip.h"
#include "platform/animator/ClipPlayer.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/LoadError.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Seconds per frame. The times passed to Run are whole multiples of it, for example 0.25 s is 5
// frames.
constexpr float kFrame = 0.05f;

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart. A parameterised test's name
        // contains a slash, which makes the folder nested; create_directories makes the missing
        // parents.
        root = std::filesystem::temp_directory_path() / ("vesk-clips-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "clips");
        std::filesystem::create_directories(root / "scenes");
        engine = test::MakeEngine(root.string());
        // Each key is [time, x, y, z]. Still and Away have a single key and so hold a constant
        // pose, at x 0 and x 10.
        Write("clips/Still.json", R"({"position": [[0, 0, 0, 0]]})");
        Write("clips/Away.json", R"({"position": [[0, 10, 0, 0]]})");
        Write("clips/Slide.json", R"({"position": [[0, 0, 0, 0], [1, 4, 0, 0]], "scale": [[0, 1, 1, 1], [1, 3, 3, 3]]})");
        Write("clips/SlideLoop.json", R"({"loop": true, "position": [[0, 0, 0, 0], [1, 4, 0, 0]]})");
    }
    void TearDown() override {
        // The engine goes first, so that nothing is using the folder when it is deleted.
        engine.reset();
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    // Loading a name twice has to give the same object, because tests compare Current() with the
    // address of a later Clip call.
    AnimationClip& Clip(const std::string& name) {
        const RecordType& type = *TypeRegistry::Get().Find<AnimationClip>();
        return *static_cast<AnimationClip*>(engine->Assets().LoadAsset("clips/" + name + ".json", type));
    }
    // The player wakes during AddComponent, so its wake pose is the new object's pose, before a
    // test can move it.
    ClipPlayer& Player() {
        GameObject& o = engine->ActiveScene().CreateObject("Dancer");
        return *o.AddComponent<ClipPlayer>();
    }
    void Run(float seconds) {
        // Rounding matters: a float quotient just under a whole number would lose a frame if it
        // were cut off.
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) engine->Frame(kFrame);
    }
    float X(const ClipPlayer& p) const { return p.GetTransform().LocalPosition().x; }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(ClipPlayerTest, CrossFadeMovesWeightsOverTheFadeAndAPartFadeEndsSooner) {
    AnimationClip& still = Clip("Still");
    AnimationClip& away = Clip("Away");
    ClipPlayer& p = Player();
    p.Play(still);
    EXPECT_FLOAT_EQ(p.Weight(still), 1.0f);

    p.CrossFade(away, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(p.Weight(away), 0.5f, 1e-4f);
    EXPECT_NEAR(p.Weight(still), 0.5f, 1e-4f);
    // Half of x 10 plus half of x 0 gives 5.
    EXPECT_NEAR(X(p), 5.0f, 1e-3f) << "the pose blends both clips by weight";

    // Back to the half-faded clip: it needs only half the fade length to be whole again.
    p.CrossFade(still, 1.0f);
    EXPECT_EQ(p.Current(), &still);
    Run(0.25f);
    // The weight rises by 1 per second from where it stood: 0.5 + 0.25 = 0.75, and it is whole
    // after another 0.25 s.
    EXPECT_NEAR(p.Weight(still), 0.75f, 1e-4f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(p.Weight(still), 1.0f);
    EXPECT_FLOAT_EQ(p.Weight(away), 0.0f);
    EXPECT_NEAR(X(p), 0.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, FadesInFromAndOutToTheWakePose) {
    ClipPlayer& p = Player();
    p.GetTransform().SetLocalPosition({2, 0, 0}); // moved after waking: the wake pose is the origin
    p.CrossFade(Clip("Away"), 1.0f);
    Run(0.25f);
    // A quarter of x 10 over the wake pose at 0 gives 2.5. Blending from the moved position of 2
    // would give 4 instead.
    EXPECT_NEAR(X(p), 2.5f, 1e-3f);
    Run(1.0f);
    p.Stop(0.5f);
    // There is no current clip from the moment Stop is called, although the old one still shapes
    // the pose until the fade ends. Halfway through, x is 10 * 0.5 = 5.
    EXPECT_EQ(p.Current(), nullptr);
    Run(0.25f);
    EXPECT_NEAR(X(p), 5.0f, 1e-3f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(p), 0.0f);
    EXPECT_FLOAT_EQ(p.Weight(Clip("Away")), 0.0f);
}

TEST_F(ClipPlayerTest, ANonLoopingClipHoldsItsLastPoseAndALoopingOneWraps) {
    ClipPlayer& once = Player();
    ClipPlayer& looped = Player();
    once.Play(Clip("Slide"));
    looped.Play(Clip("SlideLoop"));
    Run(0.5f);
    // Halfway between the keys at 0 s and 1 s, x is 2 of 4 and the scale is 2, between 1 and 3.
    EXPECT_NEAR(X(once), 2.0f, 1e-3f);
    EXPECT_NEAR(once.GetTransform().LocalScale().y, 2.0f, 1e-3f);
    EXPECT_TRUE(once.IsPlaying());
    Run(1.0f);
    EXPECT_NEAR(X(once), 4.0f, 1e-4f) << "held at the last key";
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_NEAR(X(looped), 2.0f, 1e-3f) << "1.5 s into a 1 s loop";
    EXPECT_TRUE(looped.IsPlaying());

    // Asking again for a finished clip plays it from its start.
    once.Play(Clip("Slide"));
    // No frame has run since Play, so Play itself must apply the first pose.
    EXPECT_NEAR(X(once), 0.0f, 1e-4f);
    EXPECT_TRUE(once.IsPlaying());
}

TEST_F(ClipPlayerTest, AClipPlayerInASceneFileLoadsItsClipAndPlaysItOnWaking) {
    Write("scenes/Stage.json",
          R"({"objects": [{"name": "Dancer", "components": [{"type": "ClipPlayer", "clip": {"asset": "clips/Slide.json"}}]}]})");
    engine->Scenes().LoadSceneNow("Stage");
    ClipPlayer* p = engine->ActiveScene().Find("Dancer")->GetComponent<ClipPlayer>();
    ASSERT_NE(p, nullptr);
    // No frame has run yet, so the clip must already be playing when LoadSceneNow returns.
    EXPECT_EQ(p->Current(), &Clip("Slide"));
    Run(0.25f);
    // A quarter of the way from 0 to 4 gives x 1.
    EXPECT_NEAR(X(*p), 1.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, TheShippedClipsLoad) {
    // The old engine is destroyed before the new one is made, so the two never exist together. The
    // new one uses the default test assets instead of the temporary folder.
    engine.reset();
    engine = test::MakeEngine();
    const RecordType& type = *TypeRegistry::Get().Find<AnimationClip>();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VESK_TEST_ASSET_DIR) / "clips")) {
        const std::string path = "clips/" + entry.path().filename().string();
        auto* clip = static_cast<AnimationClip*>(engine->Assets().LoadAsset(path, type));
        EXPECT_GT(clip->Length(), 0.0f) << path;
    }
}

struct BadClip {
    const char* json;
    const char* path;    // JSON pointer the error names
    const char* problem; // part of the message
};

// Deriving from the fixture gives each case its own folder and engine, so the Bad.json files
// cannot mix.
class BadClipTest : public ClipPlayerTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClipTest, IsOneLoadErrorNamingTheFileAndThePath) {
    Write("clips/Bad.json", GetParam().json);
    try {
        Clip("Bad");
        // Reached only if the load did not throw. FAIL records the failure and returns, so the
        // handler below does not see it.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.File(), "clips/Bad.json");
        EXPECT_EQ(e.JsonPath(), GetParam().path);
        EXPECT_NE(e.Problem().find(GetParam().problem), std::string::npos) << e.what();
    }
}

// Path indexes count from zero and include the time: "/rotation/0/2" is the y value of the first
// key. In the "/scale/2" case the third key's time of 0.5 comes after a key at 1. The last case
// shows that an unknown member is an error rather than ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipTest,
    ::testing::Values(BadClip{R"({"position": [[0, 0, 0, 0], [0.5, 1, 2]]})", "/position/1", "[time, x, y, z]"},
                      BadClip{R"({"scale": [[0, 1, 1, 1], [1, 2, 2, 2], [0.5, 3, 3, 3]]})", "/scale/2", "not after"},
                      BadClip{R"({"rotation": [[-1, 0, 0, 0]]})", "/rotation/0", "below 0"},
                      BadClip{R"({"rotation": [[0, 0, "up", 0]]})", "/rotation/0/2", "number"},
                      BadClip{R"({"position": {"x": 1}})", "/position", "array"},
                      BadClip{R"({"loop": true, "speed": 2})", "/speed", "speed"}));

} // namespace
} // namespace vesk
