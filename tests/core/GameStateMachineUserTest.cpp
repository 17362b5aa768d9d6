/*
 * Checks how components derived from GameStateMachineUser turn accepted states into hook calls. A
 * user subscribes its hooks to the scene's machine when it is switched on, and each accepted push
 * then reaches it through the machine's walk. The recorders write to the fixture's list through
 * g_hooks, and Take empties that list between steps. In the default mode the subscriptions outlast
 * a switch-off; in the optimized mode switching off removes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "core/GameStateMachineUser.h"
#include "core/LazySugar.h"
#include "tests/core/StateMachineFixture.h"

namespace vesk {
namespace {

using Names = std::vector<std::string>;
// Global because AddComponent creates the recorders without passing them a list. Note uses it
// unchecked, so hooks may run only between SetUp and TearDown.
Names* g_hooks = nullptr;

// Writes "<object>.<hook>" for every hook; may switch an object on from its win hook.
class HookRecorder : public GameStateMachineUser {
public:
    void OnCustomStateA() override { Note("OnCustomStateA"); }
    void OnCustomStateB() override { Note("OnCustomStateB"); }
    void OnCustomStateC() override { Note("OnCustomStateC"); }
    void OnGameRun() override { Note("OnGameRun"); }
    void OnGamePause() override { Note("OnGamePause"); }
    void OnGameWin() override {
        Note("OnGameWin");
        if (switchOnAtWin) switchOnAtWin->SetActive(true);
    }
    void OnGameLose() override { Note("OnGameLose"); }
    void OnPostgame() override { Note("OnPostgame"); }
    void OnGameFinish() override { Note("OnGameFinish"); }

    // Not owned. Null means that the win hook only records; otherwise the object must be alive
    // when the win arrives.
    GameObject* switchOnAtWin = nullptr;

private:
    void Note(const char* hook) { g_hooks->push_back(Name() + "." + hook); }
};

class GameStateMachineUserTest : public test::StateMachineFixture {
protected:
    void SetUp() override {
        StateMachineFixture::SetUp();
        g_hooks = &hooks;
    }
    void TearDown() override {
        // Goes before the pointer is cleared, so a hook that runs during the teardown still has a
        // list to write to.
        StateMachineFixture::TearDown();
        g_hooks = nullptr;
    }
    // The scene's machine; users placed later find this one.
    GameStateMachine& Machine() {
        // Nothing here resets this pointer when the engine restarts, so a test has to change the
        // settings before its first call.
        if (!machine) machine = &AddMachine();
        return *machine;
    }
    HookRecorder& AddUser(const std::string& name) {
        Machine();
        return *scene().CreateObject(name).AddComponent<HookRecorder>();
    }
    // A user on an object that is created switched off.
    HookRecorder& AddSleepingUser(const std::string& name) {
        Machine();
        GameObject& o = scene().CreateObject(name);
        // Off before the component is added, so the user does not subscribe until a test switches
        // the object on.
        o.SetActive(false);
        return *o.AddComponent<HookRecorder>();
    }
    // Swapping hands over the calls so far and leaves `hooks` empty. The vector itself stays in
    // place, so g_hooks remains valid.
    Names Take() {
        Names out;
        out.swap(hooks);
        return out;
    }

    Names hooks;
    GameStateMachine* machine = nullptr;
};

TEST_F(GameStateMachineUserTest, EachStateReachesItsHooks) {
    AddUser("U");
    GameStateMachine& m = Machine();
    struct Case {
        void (*push)(GameStateMachine&);
        Names hooks;
    };
    // One machine takes the cases in turn, so their order matters: RunningState keeps the win and
    // the loss apart, and SceneLoading comes last because no state is accepted after it.
    const std::vector<Case> cases = {
        {[](GameStateMachine& m) { m.Push<RunningState>(); }, {"U.OnGameRun"}},
        {[](GameStateMachine& m) { m.Push<PauseState>(); }, {"U.OnGamePause"}},
        {[](GameStateMachine& m) { m.Push<CustomStateA>(); }, {"U.OnCustomStateA"}},
        {[](GameStateMachine& m) { m.Push<CustomStateB>(); }, {"U.OnCustomStateB"}},
        {[](GameStateMachine& m) { m.Push<CustomStateC>(); }, {"U.OnCustomStateC"}},
        {[](GameStateMachine& m) { m.Push<WinState>(); }, {"U.OnGameWin", "U.OnGameFinish"}},
        {[](GameStateMachine& m) { m.Push<RunningState>(); }, {"U.OnGameRun"}},
        {[](GameStateMachine& m) { m.Push<LoseState>(); }, {"U.OnGameLose", "U.OnGameFinish"}},
        {[](GameStateMachine& m) { m.Push<SceneLoading>(); }, {"U.OnPostgame"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("push " + std::to_string(i));
        cases[i].push(m);
        EXPECT_EQ(Take(), cases[i].hooks);
    }
}

TEST_F(GameStateMachineUserTest, WinAndLoseRunPerUserInSwitchOnOrder) {
    HookRecorder& b = AddSleepingUser("B"); // created first, switched on last
    AddUser("A");
    b.GetGameObject().SetActive(true);
    Machine().Push<WinState>();
    // Each user gets its win and finish hooks together, before the next user's turn. A leads
    // because it subscribed first, although B was created first.
    EXPECT_EQ(Take(), (Names{"A.OnGameWin", "A.OnGameFinish", "B.OnGameWin", "B.OnGameFinish"}));
    Machine().Push<RunningState>();
    Take();
    Machine().Push<LoseState>();
    EXPECT_EQ(Take(), (Names{"A.OnGameLose", "A.OnGameFinish", "B.OnGameLose", "B.OnGameFinish"}));
}

TEST_F(GameStateMachineUserTest, UserSwitchedOnDuringAWalkIsCalledInIt) {
    HookRecorder& first = AddUser("First");
    HookRecorder& late = AddSleepingUser("Late");
    AddUser("Second");
    // Late subscribes from inside First's win hook, which puts it at the end of the list being
    // walked. It is therefore reached after Second, in the same push.
    first.switchOnAtWin = &late.GetGameObject();
    Machine().Push<WinState>();
    EXPECT_EQ(Take(), (Names{"First.OnGameWin", "First.OnGameFinish", "Second.OnGameWin", "Second.OnGameFinish",
                             "Late.OnGameWin", "Late.OnGameFinish"}));
}

TEST_F(GameStateMachineUserTest, PastStatesAreNotReplayed) {
    Machine().Push<WinState>();
    AddUser("Late");
    EXPECT_TRUE(Take().empty());
    // Refused because WinState is already last, so a repeated push does not bring the missed state
    // to a late user either.
    Machine().Push<WinState>(true);
    EXPECT_TRUE(Take().empty());
    Machine().Push<RunningState>();
    Machine().Push<WinState>();
    EXPECT_EQ(Take(), (Names{"Late.OnGameRun", "Late.OnGameWin", "Late.OnGameFinish"}));
}

TEST_F(GameStateMachineUserTest, DefaultModeKeepsHooksWhileOffAndAddsASetPerSwitchOn) {
    test::LogCapture log;
    HookRecorder& u = AddUser("U");
    u.SetEnabled(false);
    Machine().Push<WinState>();
    EXPECT_EQ(Take(), (Names{"U.OnGameWin", "U.OnGameFinish"}));
    u.SetEnabled(true);
    Machine().Push<RunningState>();
    // The first set of hooks was never removed and switching on added a second, so one push calls
    // the hook twice.
    EXPECT_EQ(Take(), (Names{"U.OnGameRun", "U.OnGameRun"}));
    EXPECT_FALSE(log.Contains("Remove:"));
}

TEST_F(GameStateMachineUserTest, OptimizedModeDropsHooksWhenSwitchedOff) {
    UseOptimizedMode();
    test::LogCapture log;
    HookRecorder& u = AddUser("U");
    u.SetEnabled(false);
    Machine().Push<WinState>();
    EXPECT_TRUE(Take().empty());
    u.SetEnabled(true);
    Machine().Push<RunningState>();
    // One call, against two in the default mode, because the old set was removed before the new
    // one was added.
    EXPECT_EQ(Take(), Names{"U.OnGameRun"});
    u.GetGameObject().SetActive(false);
    Machine().Push<PauseState>();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Machine().SubscriberCount<WinState>(), 0);
}

TEST_F(GameStateMachineUserTest, OptimizedSwitchOffRemovesEveryUserOfTheObject) {
    UseOptimizedMode();
    test::LogCapture log;
    HookRecorder& first = AddUser("Pair");
    // Subscriptions are removed by object and not by component. Disabling `first` therefore also
    // silences this second recorder, which is itself still enabled.
    first.GetGameObject().AddComponent<HookRecorder>();
    AddUser("Other");
    first.SetEnabled(false);
    Machine().Push<WinState>();
    EXPECT_EQ(Take(), (Names{"Other.OnGameWin", "Other.OnGameFinish"}));
    int removeLines = 0;
    for (const auto& [level, line] : log.Lines()) removeLines += line == "Remove: Pair" ? 1 : 0;
    EXPECT_EQ(removeLines, 1);
}

TEST_F(GameStateMachineUserTest, DestroyedUserIsSkippedInDefaultMode) {
    HookRecorder& gone = AddUser("Gone");
    HookRecorder& objectGone = AddUser("ObjectGone");
    AddUser("Stays");
    // Here only the component dies and its object lives on, so a check of the object alone would
    // still call the dead user. The next line covers the loss of the whole object.
    DestroyImmediate(gone);
    DestroyImmediate(objectGone.GetGameObject());
    Machine().Push<WinState>();
    EXPECT_EQ(Take(), (Names{"Stays.OnGameWin", "Stays.OnGameFinish"}));
}

TEST_F(GameStateMachineUserTest, UserWithoutAMachineReportsItAndSwitchesOffQuietly) {
    // Turns off the creation of missing objects at run time, so the lookup finds nothing instead
    // of making a machine.
    RestartWithCoreSettings(R"({"lazyRuntimeCreationEnabled": false})");
    test::LogCapture log;
    GameObject& o = scene().CreateObject("Lonely");
    o.AddComponent<HookRecorder>();
    EXPECT_TRUE(log.Contains("GameStateMachine NOT found for Lonely!"));
    EXPECT_EQ(LazySugar::FindLazy<GameStateMachine>(engine->ActiveScene()), nullptr);
    o.SetActive(false);
    // The one error is from switching on; switching off without a machine adds no second one.
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Replaces the switch-on handler and subscribes only what it needs.
class FinishOnlyUser : public GameStateMachineUser {
public:
    // Does not call the base handler, so none of the standard hooks are subscribed; the
    // RunningState count of 0 below shows it.
    void OnEnable() override {
        On<WinState, LoseState>([this] { ++finishes; });
    }
    int finishes = 0;
};

TEST_F(GameStateMachineUserTest, UserWithItsOwnSubscriptionsIsRemovedToo) {
    UseOptimizedMode();
    test::LogCapture log;
    Machine();
    auto& user = *scene().CreateObject("Finisher").AddComponent<FinishOnlyUser>();
    EXPECT_EQ(Machine().SubscriberCount<RunningState>(), 0);
    Machine().Push<WinState>();
    EXPECT_EQ(user.finishes, 1);
    // The switch-off handler is still the inherited one, and it removes this user's own
    // subscription too. RunningState then makes the second win acceptable, so the count stays at 1
    // because of the removal and not because the push was refused.
    user.SetEnabled(false);
    Machine().Push<RunningState>();
    Machine().Push<WinState>();
    EXPECT_EQ(user.finishes, 1);
}

} // namespace
} // namespace vesk
