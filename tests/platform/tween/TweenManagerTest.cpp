/*
 * Drives a TweenManager by hand, without an engine, to check loops, playback control, killing,
 * callbacks, update kinds and error handling. The fixture's Run feeds it equal steps, and its two
 * helpers make linear tweens that write to one shared float, which the tests then compare with
 * values worked out by hand. Because that float is shared, a test sets it before making a tween
 * that reads its start from it. The last test uses a whole engine instead, since it is about how
 * the time scale reaches the tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/tween/TweenManager.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Steps of 1/64 s add up exactly, so pass ends land on exact frames.
constexpr float kStep = 1.0f / 64;

class TweenManagerTest : public ::testing::Test {
protected:
    void Run(float seconds, UpdateKind kind = UpdateKind::Normal) {
        // Both times handed over are the same, so scaled and unscaled tweens cannot be told apart
        // here. 0.25 s makes 16 steps.
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) tweens.Update(kind, kStep, kStep);
    }
    // Runs between two given values whatever the shared float holds.
    Tween Linear(float from, float to, float duration) {
        return tweens.Value(from, to, duration, [this](float v) { value = v; }).SetEase(Ease::Linear);
    }
    // Reads its start through the getter, which relative ends and From depend on.
    Tween Follow(float to, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, to, duration).SetEase(Ease::Linear);
    }

    TweenManager tweens;
    float value = 0;
};

TEST_F(TweenManagerTest, LoopsRestartYoyoAndAddUp) {
    struct Case {
        LoopType type;
        int loops;
        float at1_25, atEnd;
    };
    // A tween of 0 -> 10 over 1 s: a quarter into the second pass, and at its end.
    const Case cases[] = {
        {LoopType::Restart, 2, 2.5f, 10},
        {LoopType::Yoyo, 2, 7.5f, 0},
        {LoopType::Yoyo, 3, 7.5f, 10},
        {LoopType::Incremental, 3, 12.5f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " x" << c.loops);
        int completions = 0;
        // The last case left its end value here, and Follow would take that as its start.
        value = 0;
        Tween t = Follow(10, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        Run(1.25f);
        EXPECT_NEAR(value, c.at1_25, 1e-4f);
        EXPECT_EQ(t.CompletedLoops(), 1);
        Run(c.loops - 1.25f);
        EXPECT_NEAR(value, c.atEnd, 1e-4f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive()) << "killed at completion by default";
    }

    Tween endless = Linear(0, 1, 0.5f).SetLoops(-1);
    Run(100);
    EXPECT_TRUE(endless.IsPlaying());
    // Exact because the steps are: 100 s hold 200 passes of 0.5 s with nothing lost to rounding.
    EXPECT_EQ(endless.CompletedLoops(), 200);
}

TEST_F(TweenManagerTest, RelativeAndFrom) {
    value = 4;
    // The 3 is an offset from the 4 it starts at, so the end is 7.
    Follow(3, 1).SetRelative();
    Run(1);
    EXPECT_FLOAT_EQ(value, 7);

    // From: the end value is applied at once and the tween comes back to where it was.
    value = 4;
    Follow(10, 1).From();
    EXPECT_FLOAT_EQ(value, 10);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 7);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 4);

    value = 4;
    Follow(2, 1).From(true);
    EXPECT_FLOAT_EQ(value, 6) << "a relative from starts at current + offset";
    Run(1);
    EXPECT_FLOAT_EQ(value, 4);

    // A single step is enough to start a tween, and from then on its direction can no longer be
    // turned round.
    Tween started = Follow(1, 1);
    Run(kStep);
    EXPECT_THROW(started.From(), Error);
    glm::vec3 p(0);
    // A punch refuses From even though it has not stepped yet.
    Tween punch = tweens.Punch([&] { return p; }, [&](glm::vec3 v) { p = v; }, {1, 0, 0}, 1);
    EXPECT_THROW(punch.From(), Error);
    EXPECT_THROW(tweens.To(nullptr, [](float) {}, 1.0f, 1), MissingArgumentError);
}

TEST_F(TweenManagerTest, ControlRestartWithDelayBackwardsRewind) {
    int completions = 0;
    // Automatic killing is off because the same handle is replayed several times after it
    // completes.
    Tween t = Linear(0, 10, 1).SetDelay(0.5f).SetAutoKill(false).OnComplete([&] { ++completions; });
    Run(0.5f);
    EXPECT_EQ(value, 0) << "still in its delay";
    EXPECT_TRUE(t.IsPlaying()) << "a running delay counts as playing";
    Run(1.0f);
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive()) << "kept with automatic killing off";
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    EXPECT_FALSE(t.IsPlaying()) << "play leaves a completed tween at its end";

    // Backwards from the end: back to the start without completing again.
    t.PlayBackwards();
    // Running backwards from 10, a quarter of a second leads to 7.5.
    Run(0.25f);
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    Run(1.0f);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(completions, 1);

    // Restart applies the start at once and runs the delay again.
    value = 99;
    t.Restart();
    EXPECT_EQ(value, 0);
    Run(0.25f);
    EXPECT_EQ(value, 0);
    // 0.75 s after the restart, 0.5 s of which went to the delay: a quarter of the pass, so 2.5.
    Run(0.5f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    t.Restart(false);
    Run(0.25f);
    EXPECT_NEAR(value, 2.5f, 1e-4f) << "without the delay";

    t.Rewind();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.IsPlaying());
    // A rewound tween stays put until it is played, however much time passes.
    Run(1);
    EXPECT_EQ(value, 0);
    t.Play();
    // Long enough for the delay and the pass together. The restarts above were cut short, so this
    // is only the second completion.
    Run(1.5f);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completions, 2);

    t.Kill(true);
    EXPECT_EQ(completions, 2) << "already complete: killing does not complete it again";
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, KillWithOrWithoutCompletingAndByTarget) {
    int done = 0;
    // Only the addresses serve as targets. Equal values make sure that tweens are matched by
    // identity and not by content.
    const int a = 0, b = 0;
    float va = 0, vb = 0;
    Tween ta = tweens.Value(0, 1, 1, [&](float v) { va = v; }).SetTarget(&a).OnComplete([&] { ++done; });
    // The handle is dropped on purpose: the manager keeps the tween running, and it can still be
    // reached by its target.
    tweens.Value(0, 1, 1, [&](float v) { va = v; }).SetTarget(&a);
    Tween tb = tweens.Value(0, 1, 1, [&](float v) { vb = v; }).SetTarget(&b);

    EXPECT_EQ(tweens.PauseByTarget(&a), 2);
    Run(0.5f);
    EXPECT_EQ(va, 0);
    EXPECT_GT(vb, 0);
    EXPECT_EQ(tweens.PlayByTarget(&a), 2);
    EXPECT_TRUE(ta.IsPlaying());

    // Completing applies the end value first. Both tweens of this target end, but only one has a
    // callback, so `done` is 1.
    EXPECT_EQ(tweens.KillByTarget(&a, true), 2);
    EXPECT_EQ(va, 1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(tb.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);
    // Without completing, the value stays where the last step left it.
    tb.Kill();
    EXPECT_LT(vb, 1);
    EXPECT_EQ(tweens.KillByTarget(&b), 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    ta.SetEase(Ease::InBack).Play();
    EXPECT_FALSE(ta.IsActive()) << "a stale handle is harmless";
}

TEST_F(TweenManagerTest, CallbacksRunInOrderAndMayChangeTweensWhileRunning) {
    std::vector<std::string> calls;
    Tween t = Linear(0, 1, 0.5f);
    t.OnUpdate([&] { calls.push_back("u1"); }).OnUpdate([&] { calls.push_back("u2"); });
    t.OnComplete([&] { calls.push_back("c1"); });
    // The handle is captured by value and the lambda is mutable so that it can add a callback to
    // the very tween that is completing.
    t.OnComplete([&, t]() mutable {
        calls.push_back("c2");
        // A tween made by a callback starts with the next pass.
        Linear(5, 6, 1);
        t.OnComplete([&] { calls.push_back("late"); });
    });
    Run(0.25f);
    Run(0.25f);
    ASSERT_GE(calls.size(), 4u);
    // The update callbacks also ran in the steps before, so only the last four calls are compared.
    // The callback added during completion must not be among them.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()), (std::vector<std::string>{"u1", "u2", "c1", "c2"}));
    EXPECT_EQ(value, 1) << "the new tween has not stepped yet";
    Run(kStep);
    EXPECT_GT(value, 5);

    // A setter that kills its own tween, and a tween killed by another's update.
    Tween self;
    // Declared first and assigned afterwards, since the setter refers to the variable that
    // receives the handle.
    self = tweens.Value(0, 1, 1, [&](float) { self.Kill(); });
    float other = 0;
    Tween victim = tweens.Value(0, 1, 1, [&](float v) { other = v; });
    tweens.Value(0, 1, 1, [](float) {}).OnUpdate([&] { victim.Kill(); });
    Run(0.5f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
}

TEST_F(TweenManagerTest, UpdateKindsAndCustomCurve) {
    float normal = 0, late = 0, fixed = 0, manual = 0;
    tweens.Value(0, 1, 1, [&](float v) { normal = v; }).SetEase(Ease::Linear);
    tweens.Value(0, 1, 1, [&](float v) { late = v; }).SetEase(Ease::Linear).SetUpdate(UpdateKind::Late);
    tweens.Value(0, 1, 1, [&](float v) { fixed = v; }).SetEase(Ease::Linear).SetUpdate(UpdateKind::Fixed);
    Tween m = tweens.Value(0, 1, 1, [&](float v) { manual = v; }).SetEase(Ease::Linear).SetUpdate(UpdateKind::Manual);
    // Time given to one kind must leave the tweens of the others where they are.
    Run(0.25f, UpdateKind::Late);
    EXPECT_EQ(normal, 0);
    EXPECT_EQ(late, 0.25f);
    tweens.ManualUpdate(0.5f, 0.5f);
    EXPECT_EQ(manual, 0.5f);
    EXPECT_EQ(fixed, 0);
    Run(0.5f, UpdateKind::Fixed);
    EXPECT_EQ(fixed, 0.5f);
    EXPECT_TRUE(m.IsPlaying());
    // Leaves no earlier tween running beside the ones below and frees their slots for reuse.
    tweens.KillAll();

    // A curve that rises to 2 and comes back to 1.
    AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
    // The curve's value scales the whole range, so its peak of 2 carries the tween to 20, beyond
    // its end value of 10.
    Linear(0, 10, 1).SetEase(curve);
    Run(0.5f);
    EXPECT_NEAR(value, 20, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(value, 10, 1e-3f);
    // The next tween takes the freed slot; without a curve of its own it eases linearly.
    Linear(0, 10, 1).SetEase(Ease::Custom);
    Run(0.5f);
    EXPECT_NEAR(value, 5, 1e-3f);
}

TEST_F(TweenManagerTest, ThrowingSetterIsLoggedAndTheTweenGoesOn) {
    test::LogCapture log;
    int steps = 0;
    tweens.Value(0, 1, 0.25f, [&](float) {
        ++steps;
        throw Error("bad setter");
    });
    Run(0.5f);
    // 32 steps were run, but the tween lasts 16. The count shows that it was stepped each time in
    // spite of the exception and still ended on time.
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors()[0], "tween update failed: bad setter");
}

// The flags passed as true below select real time; the other call and tween follow the scaled game
// time.
TEST(TweenTime, TimeScaleOfHalfSlowsGameTimeOnly) {
    auto engine = test::MakeEngine();
    engine->GetTime().SetTimeScale(0.5f);
    int game = 0, real = 0;
    float scaled = 0, unscaled = 0;
    TweenManager& tweens = engine->Tweens();
    tweens.DelayedCall(0.5f, [&] { ++game; });
    tweens.DelayedCall(0.5f, [&] { ++real; }, true);
    tweens.Value(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    tweens.Value(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    // 31 frames are about 0.517 s of real time but 0.258 s of game time, so only the real-time
    // call is due. The extra frame past 30 leaves room for rounding.
    engine->RunFrames(31);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    EXPECT_NEAR(scaled, 31 / 120.0f, 1e-4f);
    EXPECT_NEAR(unscaled, 31 / 60.0f, 1e-4f);
    // After 61 frames game time is about 0.508 s, and the other call is due too.
    engine->RunFrames(30);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
    engine->RunFrames(30);
    EXPECT_EQ(unscaled, 1);
    EXPECT_LT(scaled, 1);
}

} // namespace
} // namespace vesk
