/*
 * Pins down the order in which a state machine evaluates transitions and calls its states. Each
 * state is a LambdaState that writes its name and event to one shared log, so a test can compare
 * the exact sequence of enter, tick and exit. Because the states are all of one class, the tests
 * also cover transitions that are filed by class but belong to one particular source. Machines
 * built with a decision delay read a clock that the test moves by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/LambdaState.h"
#include "ai/StateMachine.h"

namespace vesk {
namespace {

// A machine of recording LambdaStates on a clock the test sets.
class StateMachineTest : public ::testing::Test {
protected:
    // The name is copied into each callback because the callbacks outlive this call. The same name
    // becomes the state's Commentary, which tests use to tell states apart.
    LambdaState& Add(StateMachine& m, const std::string& name) {
        return m.AddState<LambdaState>([this, name] { log.push_back(name + ".enter"); },
                                       [this, name] { log.push_back(name + ".tick"); },
                                       [this, name] { log.push_back(name + ".exit"); }, name);
    }
    std::vector<std::string> log;
    // Read through `this` by the delayed machines, so assigning it moves their time at once.
    double now = 0;
};

TEST_F(StateMachineTest, EnteredStateTicksInTheSameFrameAfterTheOldStateExits) {
    StateMachine m;
    LambdaState& a = Add(m, "A");
    LambdaState& b = Add(m, "B");
    bool go = false;
    m.AddTransition(a, b, [&] { return go; });
    EXPECT_EQ(m.CurrentState(), nullptr);
    m.Tick(); // no state yet: nothing runs
    EXPECT_TRUE(log.empty());
    m.SetState(a);
    m.Tick();
    go = true;
    m.Tick();
    // The third tick produced the last three entries: the change and B's first tick happen within
    // one call.
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.tick", "A.exit", "B.enter", "B.tick"}));
    EXPECT_EQ(m.CurrentState(), &b);
}

TEST_F(StateMachineTest, SetStateToTheCurrentStateCallsNeitherExitNorEnter) {
    StateMachine m;
    LambdaState& a = Add(m, "A");
    m.SetState(a);
    m.SetState(a);
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter"}));
}

TEST_F(StateMachineTest, TransitionsOfOneClassAreSharedButFireOnlyFromTheirOwnSource) {
    StateMachine m;
    LambdaState& a = Add(m, "A");
    LambdaState& b = Add(m, "B");
    LambdaState& c = Add(m, "C");
    int evaluated = 0;
    // The condition always holds, so only the check of the source state can keep A from moving to
    // C.
    m.AddTransition(b, c, [&] { ++evaluated; return true; });
    m.SetState(a);
    m.Tick();
    m.Tick();
    EXPECT_EQ(m.CurrentState(), &a);
    EXPECT_EQ(evaluated, 2); // filed under LambdaState, so A's frames evaluate it too
    m.SetState(b);
    m.Tick();
    EXPECT_EQ(m.CurrentState(), &c);
}

// Which of the transitions wins when several hold: any-state ones first, each list in order added.
TEST_F(StateMachineTest, AnyStateTransitionsComeFirstAndEachListInTheOrderAdded) {
    // The flags any1, any2, own1 and own2 lead to X, Y, P and Q in that order; `expected` is the
    // state after one tick from A.
    struct Case {
        const char* name;
        bool any1, any2, own1, own2;
        const char* expected;
    };
    const Case cases[] = {
        {"both any and own hold", true, true, true, true, "X"},
        {"second any only", false, true, true, true, "Y"},
        {"own ones only", false, false, true, true, "P"},
        {"second own only", false, false, false, true, "Q"},
        {"none", false, false, false, false, "A"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StateMachine m;
        LambdaState& a = Add(m, "A");
        LambdaState& x = Add(m, "X");
        LambdaState& y = Add(m, "Y");
        LambdaState& p = Add(m, "P");
        LambdaState& q = Add(m, "Q");
        // A's own transitions are added before the any-state ones, so an X or Y result cannot come
        // from the order of adding.
        m.AddTransition(a, p, [&] { return k.own1; });
        m.AddTransition(a, q, [&] { return k.own2; });
        m.AddAnyTransition(x, [&] { return k.any1; });
        m.AddAnyTransition(y, [&] { return k.any2; });
        m.SetState(a);
        m.Tick();
        EXPECT_EQ(m.CurrentState()->Commentary(), k.expected);
    }
}

TEST_F(StateMachineTest, AnyStateTransitionToTheCurrentStateHoldsOffItsOwnTransitions) {
    StateMachine m;
    LambdaState& a = Add(m, "A");
    LambdaState& b = Add(m, "B");
    bool stay = true;
    // While this holds it wins each tick but leads to the state already current. That means no
    // exit or enter, yet A's own transition to B is not taken either.
    m.AddAnyTransition(a, [&] { return stay; });
    m.AddTransition(a, b, [] { return true; });
    m.SetState(a);
    m.Tick();
    m.Tick();
    EXPECT_EQ(m.CurrentState(), &a);
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.tick", "A.tick"}));
    stay = false;
    m.Tick();
    EXPECT_EQ(m.CurrentState(), &b);
}

TEST_F(StateMachineTest, DecisionDelayDropsChangesRequestedTooSoon) {
    StateMachine m(2.0f, [this] { return now; });
    LambdaState& a = Add(m, "A");
    LambdaState& b = Add(m, "B");
    LambdaState& c = Add(m, "C");
    m.SetState(a); // at 0: the first change is always taken
    EXPECT_EQ(m.CurrentState(), &a);
    now = 1;
    m.SetState(b); // dropped, not queued
    EXPECT_EQ(m.CurrentState(), &a);
    now = 2;
    m.Tick(); // nothing was queued
    EXPECT_EQ(m.CurrentState(), &a);
    // Exactly 2 s after the change at 0, so the limit itself is enough. The dropped request at 1
    // did not restart the delay.
    m.SetState(c);
    EXPECT_EQ(m.CurrentState(), &c);
    // Only 1.9 s after the change to C.
    now = 3.9;
    m.SetState(a);
    EXPECT_EQ(m.CurrentState(), &c);
}

TEST_F(StateMachineTest, DroppedTransitionLeavesTheOldStateTicking) {
    StateMachine m(5.0f, [this] { return now; });
    LambdaState& a = Add(m, "A");
    LambdaState& b = Add(m, "B");
    m.AddTransition(a, b, [] { return true; });
    now = 1;
    m.SetState(a);
    // Removes A's enter entry, leaving just what the next tick does.
    log.clear();
    // The transition to B holds, but only 1 s of the 5 has passed since A was entered.
    now = 2;
    m.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"A.tick"}));
    // Now 5 s have passed since 1. The condition still holds, so the change goes through when it
    // is evaluated again.
    now = 6;
    m.Tick();
    EXPECT_EQ(m.CurrentState(), &b);
}

TEST_F(StateMachineTest, TransitionAddedAfterEnteringItsClassIsSeen) {
    StateMachine m;
    LambdaState& a = Add(m, "A");
    LambdaState& b = Add(m, "B");
    m.SetState(a); // LambdaState has no list yet
    // The machine must find a list created after the state was entered, not remember that there
    // was none.
    m.AddTransition(a, b, [] { return true; });
    m.Tick();
    EXPECT_EQ(m.CurrentState(), &b);
}

} // namespace
} // namespace vesk
