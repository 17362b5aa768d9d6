/*
 * Follows the life cycle the animations share, from initialisation through delays, loops and
 * chains to completion and destruction. Most cases scale linearly from 1 to 2, so the target's x
 * scale tells how far a pass has come. Animations set to play by script wait for Play, Restart or
 * a chain; the others start once their object is active. A finished single play restarts the
 * animations in _onComplete and then raises Completed. Where an object may be destroyed, the tests
 * hold a Ref to it and test that before touching the animation again.
 */
#include <set>
#include <type_traits>
#include <string>
#include <vector>

#include "animation/DurationData.h"
#include "animation/MovementAnimation.h"
#include "animation/ScaleAnimation.h"
#include "tests/animation/AnimationFixture.h"
#include "tests/core/ErrorText.h"
#include "utilities/Health.h"

namespace vesk {
namespace {

// A scale animation that counts the hooks the base calls.
class CountingAnimation : public ScaleAnimation {
public:
    // `loops` counts pairs of forward and backward passes, unlike AnimationLoops(), which counts
    // single passes: 4 passes make `loops` 2.
    int firstPlays = 0, plays = 0, loops = 0, resets = 0;

protected:
    void OnBeforeFirstPlayAndInit() override { ++firstPlays; }
    void OnBeforePlayAndInit() override { ++plays; }
    void OnLoop() override { ++loops; }
    void OnReset() override { ++resets; }
};

using Mode = AnimationPlayMode;

class VeskAnimationTest : public test::AnimationFixture {
protected:
    // A scale to 2 over `seconds`, linear.
    template <class T = ScaleAnimation>
    T& Scaler(const std::string& name, float seconds, const std::type_identity_t<std::function<void(T&)>>& more = {}) {
        return Add<T>(name, [&](T& a) {
            a.to = 2;
            a.duration = seconds;
            a._ease = Ease::Linear;
            // The default `more` is an empty std::function, and calling that would throw.
            if (more) more(a);
        });
    }
    // Reads the target rather than the animation's own object; the two differ after SetTarget.
    static float ScaleOf(VeskAnimation& a) { return a.Target().LocalScale().x; }
};

TEST_F(VeskAnimationTest, SinglePlayRestartsItsChainThenCompletes) {
    auto& b = Scaler("B", 0.5f, [](ScaleAnimation& a) { a._playMode = Mode::PlayByScript; });
    auto& c = Add<MovementAnimation>("C", [](MovementAnimation& a) {
        a._playMode = Mode::PlayByScript;
        a._endPoint = {1, 0, 0};
    });
    std::vector<bool> chainPlayingAtCompletion;
    auto& a = Scaler("A", 0.5f, [&](ScaleAnimation& x) {
        x._onComplete = {Ref<VeskAnimation>(&b), Ref<VeskAnimation>(&c), nullptr};
        // Sampling IsPlaying inside the handler proves the order: both values are true only if the
        // chain was restarted before Completed was raised. The vector also records how often the
        // handler ran.
        x.Completed.Subscribe([&] { chainPlayingAtCompletion.push_back(b.IsPlaying() && c.IsPlaying()); });
    });
    Seconds(0.25f);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_FALSE(b.CurrentTween()) << "chained animations wait for their chain";
    Seconds(0.35f);
    EXPECT_EQ(chainPlayingAtCompletion, std::vector<bool>{true}) << "chain restarted first, then Completed";
    EXPECT_EQ(ScaleOf(a), 2);
    // Lets the chained animations finish, and gives a second, unwanted completion time to show up
    // in the vector.
    Seconds(1);
    EXPECT_EQ(ScaleOf(b), 2);
    EXPECT_EQ(c.Target().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(chainPlayingAtCompletion.size(), 1u);
}

TEST_F(VeskAnimationTest, LoopsCountSinglePassesAndCompleteOnlyWithDestruction) {
    struct Case {
        int loops;
        bool destroyOnFinish;
        int passes;
        bool finished; // chain restarted, Completed fired, object destroyed
    };
    // Passes run in pairs, so an odd count is made up to the next even one: 3 gives 4 passes. Of
    // these rows only two loops with destruction finish; the others end with the object alive, no
    // Completed and the chain not played.
    const Case cases[] = {{2, false, 2, false}, {2, true, 2, true}, {3, true, 4, false}, {4, false, 4, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.destroyOnFinish ? " destroying" : ""));
        auto& next = Scaler("Next" + std::to_string(n), 0.25f, [](ScaleAnimation& a) { a._playMode = Mode::PlayByScript; });
        int completed = 0;
        float highest = 0;
        auto& a = Scaler<CountingAnimation>("Looper" + std::to_string(n++), 0.25f, [&](CountingAnimation& x) {
            x._loops = c.loops;
            x._destroyOnFinish = c.destroyOnFinish;
            x._onComplete = {Ref<VeskAnimation>(&next)};
            x.Completed.Subscribe([&] { ++completed; });
        });
        // The Ref turns false once the object is destroyed. From then on `a` refers to a dead
        // component, which is why the reads after the long wait sit inside the check.
        const Ref<GameObject> object(&a.GetGameObject());
        float lowest = 2;
        for (int frame = 0; frame < 40; ++frame) {
            engine->RunFrames(1);
            // The lowest value is taken from frame 20 on, because the first pass starts at 1 and
            // would otherwise pass for the end of the backward one.
            if (frame < 20) highest = std::max(highest, ScaleOf(a));
            else lowest = std::min(lowest, ScaleOf(a));
        }
        EXPECT_NEAR(highest, 2, 1e-4f) << "the forward pass";
        EXPECT_NEAR(lowest, 1, 1e-4f) << "the backward pass";
        EXPECT_EQ(a.loops, 1);
        Seconds(3);
        EXPECT_EQ(bool(object), !c.finished);
        if (object) {
            EXPECT_EQ(a.AnimationLoops(), c.passes);
            EXPECT_EQ(a.loops, c.passes / 2);
            EXPECT_NEAR(ScaleOf(a), 1, 1e-4f);
        }
        EXPECT_EQ(completed, c.finished ? 1 : 0);
        EXPECT_EQ(next.Plays(), c.finished ? 1 : 0);
    }
}

TEST_F(VeskAnimationTest, ZeroLoopsPlayOnceWithoutCompletionOrDestruction) {
    int completed = 0;
    auto& a = Scaler("Once", 0.25f, [&](ScaleAnimation& x) {
        x._loops = 0;
        x._destroyOnFinish = true;
        x.Completed.Subscribe([&] { ++completed; });
    });
    const Ref<GameObject> object(&a.GetGameObject());
    // Eight times the length of the pass, so a late completion or destruction would still be
    // noticed.
    Seconds(2);
    ASSERT_TRUE(object);
    EXPECT_EQ(ScaleOf(a), 2);
    EXPECT_EQ(completed, 0);
}

TEST_F(VeskAnimationTest, EndlessLoopsRunUntilStoppedOrSwitchedOff) {
    // With a cycle delay Stop ends the looping after the pass under way; without one it pauses the
    // tween and the loop routine picks it up again at its next pass.
    auto& delayed = Scaler("Delayed", 0.25f, [](ScaleAnimation& a) {
        a._loops = -1;
        a.delayBetweenCycles = 0.1f;
    });
    auto& undelayed = Scaler("Undelayed", 0.25f, [](ScaleAnimation& a) { a._loops = -1; });
    auto& switched = Scaler("Switched", 0.25f, [](ScaleAnimation& a) { a._loops = -1; });
    // Undelayed passes of 0.25 s fit five times into 1.3 s, which leaves a margin over the four
    // asked for.
    Seconds(1.3f);
    EXPECT_GE(delayed.AnimationLoops(), 4);
    EXPECT_GE(undelayed.AnimationLoops(), 4);

    // Stop returns the animation itself when there is a tween to stop, and null when none was ever
    // built.
    EXPECT_EQ(delayed.Stop(), &delayed);
    const int stoppedAt = delayed.AnimationLoops();
    EXPECT_EQ(undelayed.Stop(), &undelayed);
    EXPECT_FALSE(undelayed.IsPlaying());
    const int pausedAt = undelayed.AnimationLoops();
    // Switching the object off ends its looping for good, unlike Stop on the undelayed animation:
    // the count must not move in the next two seconds.
    switched.GetGameObject().SetActive(false);
    const int switchedAt = switched.AnimationLoops();

    Seconds(2);
    EXPECT_EQ(delayed.AnimationLoops(), stoppedAt);
    EXPECT_FALSE(delayed.IsPlaying()) << "the pass under way ran to its end";
    EXPECT_GT(undelayed.AnimationLoops(), pausedAt);
    EXPECT_EQ(switched.AnimationLoops(), switchedAt);
}

TEST_F(VeskAnimationTest, StartDelayAppliesToTheFirstPlayOnly) {
    auto& a = Scaler("Delayed", 0.25f, [](ScaleAnimation& x) {
        x._playMode = Mode::PlayByScript;
        x.startDelay = 0.5f;
    });
    EXPECT_TRUE(a.HasStartDelay());
    a.Restart();
    // The delay of 0.5 s and the play of 0.25 s end at 0.75 s: at 0.4 s the scale has not moved,
    // at 0.9 s it is done.
    Seconds(0.4f);
    EXPECT_EQ(ScaleOf(a), 1);
    Seconds(0.5f);
    EXPECT_EQ(ScaleOf(a), 2);
    a.Restart();
    EXPECT_EQ(ScaleOf(a), 1) << "restarted at once";
    // Enough for the 0.25 s play alone; a repeated start delay would leave the scale at 1 here.
    Seconds(0.3f);
    EXPECT_EQ(ScaleOf(a), 2);
}

TEST_F(VeskAnimationTest, PlayOnAnInactiveTargetDoesNothingButRunsTheFirstPlayHookEachTime) {
    // The animation's own object stays active; only the separate target is switched off, and that
    // is enough for Play to refuse.
    GameObject& target = S().CreateObject("Target");
    target.SetActive(false);
    auto& a = Scaler<CountingAnimation>("Anim", 0.25f, [&](CountingAnimation& x) {
        x._playMode = Mode::PlayByScript;
        x.SetTarget(&target.GetTransform());
    });
    a.Play();
    a.Play();
    // A refused Play does not use up the first play, so the hook runs again on each try until one
    // succeeds.
    EXPECT_EQ(a.firstPlays, 2);
    EXPECT_EQ(a.Plays(), 0);
    EXPECT_FALSE(a.CurrentTween());
    target.SetActive(true);
    a.Play();
    EXPECT_EQ(a.firstPlays, 3);
    EXPECT_EQ(a.Plays(), 1);
    Seconds(0.5f);
    EXPECT_EQ(target.GetTransform().LocalScale().x, 2);
    a.Play();
    EXPECT_EQ(a.firstPlays, 3) << "not a first play any more";
    // This hook ran on all four calls to Play, the two refused ones included, whereas Plays()
    // stood at 1 after three calls because it leaves refused ones out.
    EXPECT_EQ(a.plays, 4);
}

TEST_F(VeskAnimationTest, DrawnValuesAndCustomDuration) {
    auto& a = Add<ScaleAnimation>("Random", [](ScaleAnimation& x) {
        x._playMode = Mode::PlayByScript;
        x.isRandomnessSupported = true;
        x._to = {-2, -1};
        x._duration = {1, 3};
    });
    // A negative end value counts as not drawn: every read draws again.
    const float to1 = a.CalculatedTo(), to2 = a.CalculatedTo();
    EXPECT_NE(to1, to2);
    for (float v : {to1, to2}) {
        EXPECT_GE(v, -2);
        EXPECT_LE(v, -1);
    }
    std::set<float> durations;
    // One repeated value among the five draws would be harmless; the test fails only if they are
    // all the same.
    for (int i = 0; i < 5; ++i) durations.insert(a.ReInit(true).CalculatedDuration());
    EXPECT_GT(durations.size(), 1u) << "each initialisation draws a new duration";
    // A duration set by hand takes the place of the drawn range of 1 to 3 and survives later
    // initialisations, with either argument to ReInit.
    a.SetDuration(2);
    EXPECT_EQ(a.ReInit(true).CalculatedDuration(), 2);
    EXPECT_EQ(a.ReInit(false).CalculatedDuration(), 2);
}

TEST_F(VeskAnimationTest, MisuseAndMissingPieces) {
    auto& a = Scaler("Idle", 0.25f, [](ScaleAnimation& x) { x._playMode = Mode::PlayByScript; });
    EXPECT_EQ(a.Stop(), nullptr) << "no tween was ever built";
    EXPECT_FALSE(a.CurrentTween());
    EXPECT_EQ(test::ErrorText([&] { a.SetUpdateType(UpdateKind::Manual); }),
              "Cant set update type for tween if CurrentTween = null");

    a.isDurationDataMode = true;
    EXPECT_EQ(test::ErrorText([&] { a.InitAnimation(); }), "No duration data provided!");
    // The animation is given the address of this local, so it has to stay alive for as long as the
    // duration is read. Equal bounds make the draw exactly 0.5, which also differs from the 0.25
    // given to Scaler.
    DurationData shared;
    shared.value = {0.5f, 0.5f};
    a._durationData = &shared;
    a.InitAnimation().SetUpdateType(UpdateKind::Manual);
    EXPECT_EQ(a.CalculatedDuration(), 0.5f);
    a.PlayCurrentTween();
    Seconds(1);
    EXPECT_EQ(ScaleOf(a), 1) << "a manual tween waits for manual updates";
    // One manual step as long as the whole duration takes the tween to its end, although the
    // second of engine time before it moved nothing.
    engine->Tweens().ManualUpdate(0.5f, 0.5f);
    EXPECT_EQ(ScaleOf(a), 2);
}

TEST_F(VeskAnimationTest, ChainDurationFollowsTheLongestBranchAndSurvivesLoops) {
    auto make = [&](const char* name, float seconds) -> VeskAnimation& {
        return Scaler(name, seconds, [](ScaleAnimation& x) { x._playMode = Mode::PlayByScript; });
    };
    VeskAnimation &a = make("A", 0.5f), &b = make("B", 1), &c = make("C", 0.25f), &d = make("D", 0.3f);
    a._onComplete = {Ref<VeskAnimation>(&b), Ref<VeskAnimation>(&d)};
    b._onComplete = {Ref<VeskAnimation>(&c)};
    c._onComplete = {Ref<VeskAnimation>(&a)}; // loops back
    // A's branches last 1 + 0.25 through B and C, and 0.3 through D, so the longer one is added to
    // A's own 0.5 for 1.75. C leads back to A, which must neither be counted again nor walked for
    // ever.
    EXPECT_FLOAT_EQ(a.ChainDuration(), 0.5f + 1 + 0.25f);
    EXPECT_FLOAT_EQ(d.ChainDuration(), 0.3f);
    // D is the last entry in A's list and has no chain of its own. It is the answer even though
    // the branch through B ends later.
    EXPECT_EQ(a.LastTweenInChain(), &d);
    EXPECT_EQ(d.LastTweenInChain(), &d);
}

TEST_F(VeskAnimationTest, DestroyOnFinishOfASinglePlay) {
    int completed = 0;
    auto& a = Scaler("Doomed", 0.5f, [&](ScaleAnimation& x) {
        x._destroyOnFinish = true;
        x.Completed.Subscribe([&] { ++completed; });
    });
    const Ref<GameObject> object(&a.GetGameObject());
    // Falls between the end of the play at 0.5 s and the kill at 0.55 s, so completion is seen
    // while the object still exists.
    Seconds(0.52f);
    ASSERT_TRUE(object) << "the kill waits for the duration plus killDelay (0.05 s)";
    EXPECT_EQ(completed, 1);
    Seconds(0.1f);
    EXPECT_FALSE(object);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0) << "its tween went with it";
}

TEST_F(VeskAnimationTest, DestroyOnFinishKillsThroughTheTargetsHealth) {
    int died = 0;
    auto& a = Scaler("Mortal", 0.5f, [&](ScaleAnimation& x) {
        x._destroyOnFinish = true;
        Health& health = *x.GetGameObject().AddComponent<Health>();
        // More than one point, so the death expected below shows that the kill takes the whole
        // health and not a single point.
        health._maxPoints = 3;
        health.Died.Subscribe([&] { ++died; });
    });
    const Ref<GameObject> object(&a.GetGameObject());
    Seconds(0.52f);
    ASSERT_TRUE(object);
    EXPECT_EQ(died, 0);
    Seconds(0.1f);
    EXPECT_FALSE(object);
    EXPECT_EQ(died, 1) << "the death ran through the health";
}

TEST_F(VeskAnimationTest, EnablingAgainRewindsAndPlaysAnew) {
    auto& a = Scaler<CountingAnimation>("Again", 0.25f);
    Seconds(0.5f);
    EXPECT_EQ(ScaleOf(a), 2);
    a.GetGameObject().SetActive(false);
    // No frame runs between switching off and on, so the rewind checked next is done by these
    // calls and not by a later update.
    a.GetGameObject().SetActive(true);
    EXPECT_EQ(ScaleOf(a), 1) << "rewound to the start";
    EXPECT_EQ(a.resets, 1);
    Seconds(0.5f);
    EXPECT_EQ(ScaleOf(a), 2);
    EXPECT_EQ(a.firstPlays, 2) << "each enabling is a first play";
    EXPECT_EQ(engine->Tweens().ActiveCount(), 1) << "the old tween was killed";
}

TEST_F(VeskAnimationTest, RelativeAnimationsRebuildOnEveryPlay) {
    int completed = 0;
    auto& a = Add<MovementAnimation>("Step", [&](MovementAnimation& x) {
        x._playMode = Mode::PlayByScript;
        x._isRelative = true;
        x._endPoint = {1, 0, 0};
        x.duration = 0.25f;
        x.Completed.Subscribe([&] { ++completed; });
    });
    // A relative end point is added to where the target stands when the tween is built: 0 to 1 on
    // this play, 1 to 2 on the next. Replaying the first tween would end at 1 again.
    a.Restart();
    Seconds(0.5f);
    const Tween first = a.CurrentTween();
    a.Restart();
    Seconds(0.5f);
    EXPECT_EQ(a.Target().Position(), glm::vec3(2, 0, 0));
    EXPECT_NE(a.CurrentTween(), first);
    EXPECT_EQ(completed, 1) << "only the first play's tween carries the completion";
    EXPECT_EQ(engine->Tweens().ActiveCount(), 1) << "the finished tween was let go";

    int arrived = 0;
    a._isRelative = false;
    // With _isRelative off the given point is absolute: the target goes from 2 to 3, not to 5. The
    // callback belongs to this play.
    a.Play({3, 0, 0}, [&] { ++arrived; });
    Seconds(0.5f);
    EXPECT_EQ(a.Target().Position(), glm::vec3(3, 0, 0));
    EXPECT_EQ(arrived, 1);
}

} // namespace
} // namespace vesk
