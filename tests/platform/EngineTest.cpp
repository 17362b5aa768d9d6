/*
 * Drives a test engine frame by frame and checks its clock and fixed steps, its tweens and delayed
 * calls, nested destruction, and the services its scenes hand to components. The log tag and curve
 * tests need no engine and call their classes directly. Most timed tests give a frame count at 60
 * frames a second, so their expected values follow from the frames, the time scale and the step
 * length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/analytics/AnalyticsServices.h"
#include "platform/audio/AudioMixer.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Gradient.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Counts fixed steps and keeps the frame time seen in the latest one, read through the scene's
// services.
class StepCounter : public Component {
public:
    void FixedUpdate() override {
        ++steps;
        sawDelta = GetGameObject().GetScene().Name().empty() ? 0 : GetGameObject().GetScene().Services().GetTime().DeltaTime();
    }
    int steps = 0;
    float sawDelta = 0;
};

TEST(EngineClock, FixedStepsFollowScaledTime) {
    auto engine = test::MakeEngine();
    auto* c = engine->ActiveScene().CreateObject("A").AddComponent<StepCounter>();
    engine->RunFrames(60); // one second at 60 fps
    // 60 frames of 1/60 s make 1 s, which holds 50 steps of 0.02 s.
    EXPECT_EQ(c->steps, 50);
    EXPECT_FLOAT_EQ(c->sawDelta, 0.02f) << "inside a fixed step the frame time is the step";
    Time& t = engine->GetTime();
    EXPECT_EQ(t.FrameCount(), 60);
    EXPECT_NEAR(t.GameTime(), 1.0, 1e-6);

    t.SetTimeScale(0.5f);
    engine->RunFrames(60);
    // At half speed the next 60 frames add 0.5 s of game time, or 25 steps, giving 50 + 25 = 75.
    // Real time is not scaled and goes on to 2 s.
    EXPECT_EQ(c->steps, 75);
    EXPECT_NEAR(t.GameTime(), 1.5, 1e-6);
    EXPECT_NEAR(t.RealTime(), 2.0, 1e-6);

    t.SetFixedDeltaTime(0);
    engine->RunFrames(10);
    EXPECT_EQ(c->steps, 75) << "a step of 0 runs no physics";
}

TEST(EngineClock, SlowFrameIsCutSoStepsNeverSpiral) {
    // The real frame is cut first; the scaled time fed to the steps is cut again, so a fast time
    // scale cannot bring the spiral back.
    for (const float scale : {1.0f, 2.0f, 10.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        auto engine = test::MakeEngine();
        auto* c = engine->ActiveScene().CreateObject("A").AddComponent<StepCounter>();
        engine->GetTime().SetTimeScale(scale);
        // The 5 s frame is cut to about 0.333 s, and 0.333 / 0.02 = 16.65 leaves 16 whole steps.
        // At scale 10 the scaled time would be 3.33 s, about 166 steps, if it were not cut again.
        engine->Frame(5.0f);
        EXPECT_EQ(c->steps, 16); // 0.333 s of 0.02 s steps
        EXPECT_FLOAT_EQ(engine->GetTime().UnscaledDeltaTime(), Time::kMaxFrameStep);
    }
}

TEST(TweenManager, DelayedCallsRunOnGameOrRealTime) {
    auto engine = test::MakeEngine();
    engine->GetTime().SetTimeScale(0.5f);
    int game = 0, real = 0;
    engine->Tweens().DelayedCall(1.0f, [&] { ++game; });
    engine->Tweens().DelayedCall(1.0f, [&] { ++real; }, true);
    // 61 frames are 1.017 s of real time but 0.508 s of game time, so just the real-time call is
    // due. After 121 frames game time is 1.008 s. The odd frame keeps both checks clear of
    // rounding at exactly 1 s.
    engine->RunFrames(61);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    engine->RunFrames(60);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0);
}

TEST(TweenManager, ValueTweenEndsExactlyAndCanBeKilled) {
    auto engine = test::MakeEngine();
    float v = 0;
    bool done = false;
    engine->Tweens().Value(1, 5, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    engine->RunFrames(15);
    // 15 frames are 0.25 s, half of the 0.5 s tween, so a linear ease gives 1 + (5 - 1) * 0.5 = 3.
    EXPECT_NEAR(v, 3, 1e-4);
    engine->RunFrames(30);
    // The comparison is exact: the frame that passes the end must deliver the end value itself,
    // not a value computed close to it.
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(done);
    Tween t = engine->Tweens().Value(0, 10, 1, [&](float x) { v = x; });
    // Killing with true sends the end value to the setter right away, without a frame, and the
    // handle then reads inactive.
    t.Kill(true);
    EXPECT_EQ(v, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST(LogTags, ColoursBecomeTerminalCodesOrAreStripped) {
    const std::string line = "<color=#ff0000>x</color> and <b>bold</b> <unknown>";
    // Known tags disappear, while an unknown one stays in the text as written.
    EXPECT_EQ(Log::StripTags(line), "x and bold <unknown>");
    // The code 38;2;r;g;b sets the text colour and 39 restores the default; 1 and 22 switch bold
    // on and off.
    EXPECT_EQ(Log::ToTerminal(line), "\x1b[38;2;255;0;0mx\x1b[39m and \x1b[1mbold\x1b[22m <unknown>");
    // A colour that cannot be read falls back to code 39, the default colour, and the text is
    // kept.
    EXPECT_EQ(Log::ToTerminal("<color=#zz>y</color>"), "\x1b[39my\x1b[39m");
}

TEST(LogTags, SinksReceiveRawLines) {
    test::LogCapture capture;
    Log::Info("<color=#00ff00>ok</color>");
    Log::Debug("hidden");
    // The Debug line does not reach the capture, so a single line is left, with its tags
    // untouched.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].second, "<color=#00ff00>ok</color>");
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST(CurvesAndGradients, EvaluateBetweenAndBeyondKeys) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
    // Time 1 lies halfway between the keys at 0 and 2, so the value is halfway between 0 and 10.
    // Outside the keys the nearest end value holds.
    EXPECT_FLOAT_EQ(line.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 10);
    // NaN passes through instead of being clamped to a key, and a curve without keys gives 0.
    EXPECT_TRUE(std::isnan(line.Evaluate(NAN)));
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    // Colour and alpha have separate key lists. At 0.5 red has fallen to 0.5, blue has risen to
    // 0.5, and alpha is halfway from 1 to 0.
    const Gradient g({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {{1, 0}, {0, 1}});
    EXPECT_EQ(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f));
    // Fixed mode does not blend: 0.7 is past the red key at 0.5, so the green key at 1 gives the
    // colour. Without alpha keys the alpha is 1.
    const Gradient fixed({{Color(1, 0, 0), 0.5f}, {Color(0, 1, 0), 1}}, {}, Gradient::Mode::Fixed);
    EXPECT_EQ(fixed.Evaluate(0.7f), Color(0, 1, 0, 1));
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST(TweenManager, ThrowingCallbackIsLoggedAndOthersRun) {
    auto engine = test::MakeEngine();
    test::LogCapture log;
    int ran = 0;
    // Both calls come due together, since 0.01 s is shorter than one frame. The throwing one is
    // added first, so the other shows that the update goes on after an error.
    engine->Tweens().DelayedCall(0.01f, [] { throw Error("bad call"); });
    engine->Tweens().DelayedCall(0.01f, [&] { ++ran; });
    engine->RunFrames(2);
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "delayed call failed: bad call");
}

// Destroys another object from its own destroy hook: nested destruction inside a destruction.
class ChainDestroyer : public Component {
public:
    // A Ref reads empty once its object is gone, so OnDestroy can test it before destroying.
    Ref<GameObject> next;
    void OnDisable() override {
        // Adds objects in the middle of a destruction, four for each link, so a chain of six makes
        // 24.
        for (int i = 0; i < 4; ++i) GetGameObject().GetScene().CreateObject("Extra").AddComponent<Component>();
    }
    void OnDestroy() override {
        if (next) DestroyImmediate(*next);
    }
};

TEST(SceneNesting, DestroyHooksThatDestroyAndCreateAreSafe) {
    auto engine = test::MakeEngine();
    Scene& s = engine->ActiveScene();
    std::vector<ChainDestroyer*> chain;
    for (int i = 0; i < 6; ++i) chain.push_back(s.CreateObject("Link" + std::to_string(i)).AddComponent<ChainDestroyer>());
    // Each link points to the one after it and the last to none, so destroying Link0 nests down to
    // Link5.
    for (int i = 0; i + 1 < 6; ++i) chain[i]->next = Ref<GameObject>(&chain[i + 1]->GetGameObject());
    DestroyImmediate(chain[0]->GetGameObject());
    engine->RunFrames(1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Find("Link" + std::to_string(i)), nullptr);
    EXPECT_EQ(s.FindObjectsOfType<ChainDestroyer>().size(), 0u);
}

class RoutineStarter : public Component {
public:
    // Waits for the next frame without end and uses no component state. The bare scene must refuse
    // it when it is handed to StartCoroutine.
    static Routine Forever() {
        for (;;) co_await NextFrame{};
    }
};

// The first scene, the prefab templates, loaded and empty scenes all reach the engine's own parts,
// and see the parts the engine swaps later, also while another engine runs beside it; a scene made
// in code reaches none and starts no routine.
TEST(SceneServices, EngineScenesReachTheEnginesPartsAndBareScenesNone) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
    // holds the directory's name.
    std::string dirName = (std::filesystem::temp_directory_path() / "vesk-services-XXXXXX").string();
    ASSERT_NE(mkdtemp(dirName.data()), nullptr);
    const std::filesystem::path dir = dirName;
    {
        auto engine = test::MakeEngine();
        auto other = test::MakeEngine();
        // Compares addresses, so a part of the other engine would fail even if it held equal
        // values. The engine is asked again on each call, so the same checks serve after parts are
        // swapped.
        const auto expectEngines = [&engine](const Scene& scene) {
            const SceneServices& s = scene.Services();
            EXPECT_EQ(s.time, &engine->GetTime()) << scene.Name();
            EXPECT_EQ(s.routines, &engine->Routines()) << scene.Name();
            EXPECT_EQ(s.tweens, &engine->Tweens()) << scene.Name();
            EXPECT_EQ(s.input, &engine->GetInput()) << scene.Name();
            EXPECT_EQ(s.audio, &engine->GetAudio()) << scene.Name();
            EXPECT_EQ(s.haptics, &engine->GetHaptics()) << scene.Name();
            EXPECT_EQ(s.assets, &engine->Assets()) << scene.Name();
            // A scene's store pointer stays null until the engine has a store.
            EXPECT_EQ(s.store, engine->HasStore() ? &engine->Store() : nullptr) << scene.Name();
            EXPECT_EQ(s.screen.width, engine->Screen().width) << scene.Name();
            EXPECT_EQ(s.screen.height, engine->Screen().height) << scene.Name();
            EXPECT_EQ(s.analytics, &engine->AnalyticsSdks()) << scene.Name();
            EXPECT_EQ(s.scenes, &engine->Scenes()) << scene.Name();
            EXPECT_EQ(&s.GetScenes().ActiveScene(), &engine->ActiveScene()) << scene.Name();
        };
        expectEngines(engine->ActiveScene());
        EXPECT_EQ(other->ActiveScene().Services().time, &other->GetTime());
        EXPECT_EQ(other->ActiveScene().Services().scenes, &other->Scenes());
        expectEngines(engine->Assets().Templates());

        // The templates scene was made before these swaps and must show the new parts without
        // being made again.
        engine->SetStore(KeyValueStore::Open(dir));
        engine->SetHaptics(std::make_unique<Haptics>(false));
        engine->SetScreen({320, 240});
        expectEngines(engine->Assets().Templates());
        expectEngines(engine->Scenes().LoadEmpty("Made"));
        engine->Scenes().LoadSceneNow("Empty");
        expectEngines(engine->ActiveScene());

        Scene bare("Bare", "");
        const SceneServices& none = bare.Services();
        EXPECT_EQ(none.time, nullptr);
        EXPECT_EQ(none.routines, nullptr);
        EXPECT_EQ(none.tweens, nullptr);
        EXPECT_EQ(none.store, nullptr);
        auto* starter = bare.CreateObject("Starter").AddComponent<RoutineStarter>();
        EXPECT_THROW(starter->StartCoroutine(RoutineStarter::Forever()), Error);
        bare.DestroyAll();
    }
    // The block above has ended, so both engines and the opened store are gone before their
    // directory is removed.
    std::filesystem::remove_all(dir);
}

// Game code reaches a service through its checked accessor: in a scene made without an engine
// each one names the part that is missing, and a missing save store reads as not yet opened.
TEST(SceneServices, CheckedAccessorsNameWhatABareSceneLacks) {
    Scene bare("Bare", "");
    const SceneServices& s = bare.Services();
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"no clock", [&s] { s.GetTime(); }},
        {"no routine scheduler", [&s] { s.GetRoutines(); }},
        {"no tween manager", [&s] { s.GetTweens(); }},
        {"no input", [&s] { s.GetInput(); }},
        {"no sound mixer", [&s] { s.GetAudio(); }},
        {"no haptics device", [&s] { s.GetHaptics(); }},
        {"no asset database", [&s] { s.GetAssets(); }},
        {"no analytics SDKs", [&s] { s.GetAnalytics(); }},
        {"no scene manager", [&s] { s.GetScenes(); }},
    };
    for (const auto& [what, reach] : cases) {
        // The message is compared as well as the type, so the exception is caught by hand; an
        // accessor that returns normally reaches ADD_FAILURE.
        try {
            reach();
            ADD_FAILURE() << what << " was not reported";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), what + ": the scene was made without an engine");
        }
    }
    try {
        s.GetStore();
        ADD_FAILURE() << "a missing store was not reported";
    } catch (const Error& e) {
        // The store's message does not blame a missing engine, because a scene that has an engine
        // can lack a store too, as the check below shows.
        EXPECT_EQ(std::string(e.what()), "no save store is open");
    }
    auto engine = test::MakeEngine();
    EXPECT_THROW(engine->ActiveScene().Services().GetStore(), Error) << "an engine opens its store later";
    EXPECT_EQ(&engine->ActiveScene().Services().GetTime(), &engine->GetTime());
}

} // namespace
} // namespace vesk
