/*
 * Exercises the registry that keeps one tween and one routine per string id. Run registers under
 * an id and stops whatever else held it, the Stop methods end the work but leave the entry, and
 * the getters return that entry even when it is finished. Frames are advanced by hand through the
 * engine, so the progress of tweens and counters can be checked exactly.
 */
#include <gtest/gtest.h>

#include "core/RoutineResolver.h"
#include "platform/engine/Engine.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk::resolver_test {

// Runs up to its first co_await as soon as it is started, then once per frame. The count is
// therefore 1 right after the start and 4 after three more frames.
Routine CountFrames(int& count) {
    for (;;) {
        ++count;
        co_await NextFrame{};
    }
}

class RoutineResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughCore();
        engine = test::MakeEngine();
        holder = &engine->ActiveScene().CreateObject("Resolver");
        resolver = holder->AddComponent<RoutineResolver>();
    }
    // A one-second tween of `value` to 1 that counts its completions.
    Tween Fade(float& value, int& completions) {
        // The callbacks hold references to the caller's variables, so these must outlive the
        // tween. Each test declares them as locals and advances no frames after they are gone.
        return engine->Tweens()
            .Value(0, 1, 1.0f, [&value](float v) { value = v; })
            .OnComplete([&completions] { ++completions; });
    }
    bool Running(RoutineHandle h) { return engine->Routines().IsRunning(h); }

    std::unique_ptr<Engine> engine;
    GameObject* holder;
    RoutineResolver* resolver;
};

TEST_F(RoutineResolverTest, TweenUnderTheSameIdReplacesTheOldOneWithoutCompletingIt) {
    float a = 0, b = 0, other = 0;
    int aDone = 0, bDone = 0, otherDone = 0;
    Tween first = resolver->Run(Fade(a, aDone), "fade");
    Tween kept = resolver->Run(Fade(other, otherDone), "move");
    // A few frames bring the first tween partway, so that its value can be seen to freeze when it
    // is replaced.
    engine->RunFrames(6);
    const float aBefore = a;
    Tween second = resolver->Run(Fade(b, bDone), "fade");
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(aDone, 0) << "killed, not completed";
    EXPECT_EQ(resolver->GetTween("fade"), second);
    EXPECT_TRUE(resolver->IsTweenPlaying("fade"));
    EXPECT_TRUE(kept.IsPlaying()) << "other ids are untouched";

    engine->RunFrames(70);
    // A killed tween neither runs on nor jumps to its end value of 1.
    EXPECT_EQ(a, aBefore);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(otherDone, 1);
}

TEST_F(RoutineResolverTest, StopTweenKillsButKeepsTheEntryAndRerunningTheSameTweenKeepsIt) {
    float v = 0;
    int done = 0;
    Tween t = Fade(v, done);
    // Paused beforehand, so that IsPlaying below shows the effect of Run and not the state the
    // tween began in.
    t.Pause();
    resolver->Run(t, "fade");
    EXPECT_TRUE(t.IsPlaying()) << "Run plays the tween";
    resolver->Run(t, "fade");
    EXPECT_TRUE(t.IsPlaying()) << "registering the same tween again does not kill it";

    resolver->StopTween("fade");
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(resolver->IsTweenPlaying("fade"));
    EXPECT_EQ(resolver->GetTween("fade"), t) << "the entry stays";
    engine->RunFrames(70);
    EXPECT_EQ(done, 0);

    // An unknown id is no error: the getter gives an empty tween, the query gives false and
    // stopping does nothing.
    EXPECT_FALSE(resolver->GetTween("none"));
    EXPECT_FALSE(resolver->IsTweenPlaying("none"));
    resolver->StopTween("none");
}

TEST_F(RoutineResolverTest, RoutineUnderTheSameIdStopsTheOldOne) {
    int first = 0, second = 0, task = 0;
    RoutineHandle h1 = resolver->Run(CountFrames(first), "count");
    EXPECT_EQ(first, 1) << "started at once";
    RoutineHandle h2 = resolver->Run(CountFrames(second), "count");
    EXPECT_FALSE(Running(h1));
    EXPECT_EQ(resolver->GetRoutine("count"), h2);
    engine->RunFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);

    // This routine is started outside the resolver. Passing its handle to Run only registers it,
    // so the same handle comes back and the previous holder of the id is stopped.
    RoutineHandle external = RunTask(engine->ActiveScene(), CountFrames(task));
    EXPECT_EQ(resolver->Run(external, "count"), external);
    EXPECT_FALSE(Running(h2));
    resolver->Run(external, "count");
    EXPECT_TRUE(Running(external)) << "registering the same routine again does not stop it";

    resolver->StopRoutine("count");
    EXPECT_FALSE(Running(external));
    EXPECT_EQ(resolver->GetRoutine("count"), external) << "the entry stays";
    EXPECT_FALSE(resolver->GetRoutine("none"));
    resolver->StopRoutine("none");
}

TEST_F(RoutineResolverTest, RoutinesRunOnTheResolverAndAFailedStartKeepsTheRegisteredOne) {
    int n = 0, m = 0;
    RoutineHandle owned = resolver->Run(CountFrames(n), "count");
    // Only registered here: it was started on the scene, so it does not depend on the resolver's
    // object being active.
    RoutineHandle task = resolver->Run(RunTask(engine->ActiveScene(), CountFrames(m)), "task");
    holder->SetActive(false);
    EXPECT_FALSE(Running(owned)) << "stops with the resolver's object";
    EXPECT_TRUE(Running(task));
    // A routine cannot start on the inactive object. The throw must come before the old entry is
    // stopped or replaced, or a failed start would cost the caller the routine that was running.
    EXPECT_THROW(resolver->Run(CountFrames(n), "task"), Error);
    EXPECT_TRUE(Running(task));
    EXPECT_EQ(resolver->GetRoutine("task"), task);
}

} // namespace vesk::resolver_test
