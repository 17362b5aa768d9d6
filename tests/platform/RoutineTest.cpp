/*
 * Checks when coroutine routines resume, what ends them and how their frames are freed, by
 * stepping an engine by hand. Starting a routine runs it at once up to its first wait; after that
 * it moves on only while RunFrames or Frame is being called. The small routines report through
 * references to logs, counters and lists held by the test, so those must live as long as the
 * routine may run. Several tests finish by asking the scheduler for its count, which shows that
 * the ended routine was removed as well as silent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/routine/Routine.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// A fresh engine for each test means that frame numbers start at 0 and no routine carries over
// from another test.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { engine = test::MakeEngine(); }
    Scene& scene() { return engine->ActiveScene(); }
    int64_t frame() const { return engine->GetTime().FrameCount(); }
    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
};

Routine Steps(std::vector<std::string>& log, const Engine& e) {
    log.push_back("begin@" + std::to_string(const_cast<Engine&>(e).GetTime().FrameCount()));
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(const_cast<Engine&>(e).GetTime().FrameCount()));
    // The count starts from the frame that resumed the routine: resumed in frame 1, it waits three
    // more and logs frame 4.
    co_await WaitFrames{3};
    log.push_back("3frames@" + std::to_string(const_cast<Engine&>(e).GetTime().FrameCount()));
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenByFrames) {
    auto& c = *scene().CreateObject("A").AddComponent<Component>();
    c.StartCoroutine(Steps(log, *engine));
    EXPECT_EQ(log, (std::vector<std::string>{"begin@0"}));
    engine->RunFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "next@1", "3frames@4"}));
    EXPECT_EQ(engine->Routines().Count(), 0);
}

Routine Timed(std::vector<double>& at, Engine& e, bool real) {
    if (real) co_await WaitRealSeconds{1.0f};
    else co_await WaitSeconds{1.0f};
    // Reads the clock that matches the wait, so the value stored is the time at which that wait
    // ended.
    at.push_back(real ? e.GetTime().RealTime() : e.GetTime().GameTime());
}

TEST_F(RoutineTest, GameTimeWaitFollowsTimeScaleRealTimeDoesNot) {
    std::vector<double> game, real;
    auto& c = *scene().CreateObject("A").AddComponent<Component>();
    engine->GetTime().SetTimeScale(0.5f);
    c.StartCoroutine(Timed(game, *engine, false));
    c.StartCoroutine(Timed(real, *engine, true));
    // With frames of about 1/60 second, which the tolerance below fits, 61 frames pass 1 real
    // second but only about 0.51 game seconds at half speed. The next 60 bring game time to about
    // 1.01, which ends the other wait.
    engine->RunFrames(61);
    ASSERT_EQ(real.size(), 1u);
    EXPECT_TRUE(game.empty());
    engine->RunFrames(60);
    ASSERT_EQ(game.size(), 1u);
    EXPECT_NEAR(game[0], 1.0, 1.0 / 60);
    engine->GetTime().SetTimeScale(0.0f);
    c.StartCoroutine(Timed(game, *engine, false));
    engine->RunFrames(200);
    EXPECT_EQ(game.size(), 1u) << "a time scale of 0 holds game-time waits";
}

// Counts before it waits, so the start itself gives 1 and each resumed frame adds 1.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StopsWhenObjectSwitchedOffNotWhenComponentDisabled) {
    int ticks = 0;
    auto& o = scene().CreateObject("A");
    auto* c = o.AddComponent<Component>();
    c->StartCoroutine(Forever(ticks));
    c->SetEnabled(false);
    // One tick at the start and one in each of the two frames make 3.
    engine->RunFrames(2);
    EXPECT_EQ(ticks, 3) << "disabling the component alone keeps its routines";
    o.SetActive(false);
    engine->RunFrames(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(engine->Routines().Count(), 0);
    EXPECT_THROW(c->StartCoroutine(Forever(ticks)), Error) << "an inactive object cannot start routines";
}

TEST_F(RoutineTest, StopsWhenOwnerDestroyed) {
    int ticks = 0;
    auto& parent = scene().CreateObject("P");
    auto* c = scene().CreateObject("C", &parent.GetTransform()).AddComponent<Component>();
    c->StartCoroutine(Forever(ticks));
    // The destroy is carried out at the end of the next frame and takes the child with its parent,
    // so the child's routine still gets one resume.
    Destroy(parent);
    engine->RunFrames(3);
    EXPECT_EQ(ticks, 2) << "ticks once at start and once in the frame of the destroy";
    EXPECT_EQ(engine->Routines().Count(), 0);
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame{};
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    // The inner routine starts inside this await, in the same call that started the outer one.
    // When it ends, the outer one goes on in that same frame without waiting for another.
    co_await Inner(log);
    log.push_back("outer end");
}

TEST_F(RoutineTest, AwaitingARoutineNestsIt) {
    auto* c = scene().CreateObject("A").AddComponent<Component>();
    c->StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    engine->RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StoppingAnOuterRoutineStopsTheInnerOne) {
    auto* c = scene().CreateObject("A").AddComponent<Component>();
    RoutineHandle h = c->StartCoroutine(Outer(log));
    // The outer routine is suspended inside the inner one here, so neither may log its end line in
    // the frames that follow.
    c->StopCoroutine(h);
    engine->RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    c->StopCoroutine(h); // stale handles are harmless
}

// The handle comes by reference because it is assigned only after StartCoroutine returns. The
// first wait puts off its use until then.
Routine SelfStopping(Component& c, RoutineHandle& self, int& after) {
    co_await NextFrame{};
    // The call returns and the routine runs on to its next wait, where it ends, so the increment
    // is never reached.
    c.StopCoroutine(self);
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineTest, RoutineCanStopItself) {
    int after = 0;
    RoutineHandle self;
    auto* c = scene().CreateObject("A").AddComponent<Component>();
    self = c->StartCoroutine(SelfStopping(*c, self, after));
    engine->RunFrames(4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine->Routines().Count(), 0);
}

// Counts its destruction, so that a frame freed twice, or never, shows.
struct Tracked {
    int& destroyed;
    ~Tracked() { ++destroyed; }
};

Routine StopsItsStarter(Component& c, RoutineHandle& starter) {
    // Comes before the first wait, so it runs inside the starter's own StartCoroutine call.
    c.StopCoroutine(starter);
    co_await NextFrame{};
}

Routine StartsItsOwnStopper(Component& c, RoutineHandle& self, int& destroyed, int& after) {
    // Lives in the coroutine frame, so its destructor runs exactly when the frame is destroyed.
    Tracked local{destroyed};
    co_await NextFrame{};
    c.StartCoroutine(StopsItsStarter(c, self));
    ++after; // still running: the stop waits for this routine's next suspension
    co_await NextFrame{};
    ++after;
}

// A routine stopped by a routine it started (which runs at once, inside it) is still on the call
// stack: its frame goes when it next suspends, not while it runs.
TEST_F(RoutineTest, ARoutineStoppedByARoutineItStartedEndsAtItsNextSuspension) {
    int destroyed = 0, after = 0;
    RoutineHandle self;
    auto* c = scene().CreateObject("A").AddComponent<Component>();
    self = c->StartCoroutine(StartsItsOwnStopper(*c, self, destroyed, after));
    EXPECT_EQ(destroyed, 0);
    engine->RunFrames(1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(destroyed, 1) << "the frame went at its first suspension";
    EXPECT_FALSE(engine->Routines().IsRunning(self));
    // Further frames must not raise either counter: a second resume would show in after, a second
    // free in destroyed. They also let the stopper finish, so the scheduler ends up empty.
    engine->RunFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine->Routines().Count(), 0);
}

Routine WaitsOnACondition(const std::function<bool()>& condition, int& done) {
    WaitUntil wait{condition};
    co_await wait;
    ++done;
}

// A wait condition that starts routines grows the scheduler's slot list while it runs.
TEST_F(RoutineTest, AWaitConditionMayStartRoutines) {
    int done = 0, ticks = 0, calls = 0;
    auto* c = scene().CreateObject("A").AddComponent<Component>();
    // Each call starts 64 routines and the third returns true, 192 routines in all. The wait is
    // then over, so calls stays at 3 though five frames run.
    const std::function<bool()> condition = [&] {
        for (int i = 0; i < 64; ++i) c->StartCoroutine(Forever(ticks));
        return ++calls == 3;
    };
    c->StartCoroutine(WaitsOnACondition(condition, done));
    engine->RunFrames(5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(done, 1);
}

Routine Failing() {
    // Without this wait the exception would be raised during StartCoroutine and not while the
    // scheduler resumes the routine.
    co_await NextFrame{};
    throw Error("routine broke");
}

TEST_F(RoutineTest, ExceptionIsLoggedWithOwner) {
    test::LogCapture capture;
    auto* c = scene().CreateObject("Holder").AddComponent<Component>();
    c->StartCoroutine(Failing());
    engine->RunFrames(2);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("on 'Holder' failed: routine broke"), std::string::npos);
    EXPECT_EQ(engine->Routines().Count(), 0);
}

Routine CountFixed(int& steps) {
    for (int i = 0; i < 3; ++i) {
        co_await NextFixedStep{};
        ++steps;
    }
}

TEST_F(RoutineTest, FixedStepWaitsAndTasksRunWithoutOwner) {
    int steps = 0;
    RoutineHandle h = RunTask(engine->ActiveScene(), CountFixed(steps));
    EXPECT_TRUE(engine->Routines().IsRunning(h));
    engine->Frame(0.02f);
    EXPECT_EQ(steps, 1);
    // A frame of 0.02 seconds gave one fixed step; 0.04 gives two, so the loop resumes twice
    // within one frame.
    engine->Frame(0.04f);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(engine->Routines().IsRunning(h));
    bool flag = false;
    bool resumed = false;
    // The flags are parameters and not captures: a coroutine keeps its parameters in its frame,
    // while captures would live in the lambda object, which is gone after this statement.
    RunTask(engine->ActiveScene(), [](bool& f, bool& r) -> Routine {
        co_await WaitUntil{[&f] { return f; }};
        r = true;
    }(flag, resumed));
    engine->RunFrames(3);
    EXPECT_FALSE(resumed);
    flag = true;
    engine->RunFrames(1);
    EXPECT_TRUE(resumed);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

Routine Pause(int& done) {
    co_await NextFrame{};
    ++done;
}

// A routine started again and again (a landing wobble) reuses the frame of the one before it
// instead of allocating a new one; frames too large for the pool still work.
TEST(RoutineFramePoolTest, FinishedFramesServeTheNextRoutines) {
    if (!RoutineFramePool::kEnabled) GTEST_SKIP() << "sanitizer builds allocate every frame";
    auto engine = test::MakeEngine();
    auto& c = *engine->ActiveScene().CreateObject("A").AddComponent<Component>();
    int done = 0;
    std::vector<const void*> frames;
    for (int i = 0; i < 3; ++i) {
        Routine r = Pause(done);
        // Release gives up the handle so that its address can be noted; the next line wraps the
        // same address in a new Routine, which takes the frame over again.
        frames.push_back(r.Release().address());
        c.StartCoroutine(Routine(Routine::Handle::from_address(const_cast<void*>(frames.back()))));
        // The routine must finish before the next pass, or its frame would still be in use and
        // could not be handed out again.
        engine->RunFrames(2);
    }
    EXPECT_EQ(done, 3);
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);

    // One byte over the limit takes the path for frames too large to pool. Release gets the same
    // size that Allocate was given.
    void* big = RoutineFramePool::Allocate(RoutineFramePool::kMaxPooledBytes + 1);
    ASSERT_NE(big, nullptr);
    RoutineFramePool::Release(big, RoutineFramePool::kMaxPooledBytes + 1);
}

} // namespace
} // namespace vesk
