/*
 * Drives a GameStateMachine through its calls and compares the history of accepted states, the
 * callbacks that ran and the log. A push is decided against the last accepted state, then stored,
 * and only then are the subscribers of its exact class called in the order they subscribed. In the
 * default mode a throwing subscriber is logged and the walk goes on; after UseOptimizedMode the
 * error reaches the pusher and the entries of an owner can be removed. Tests that use that mode
 * switch to it before they add their machine. The last tests load scenes to check the start state
 * and the facade's lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "core/GameStateMachineUser.h"
#include "platform/data/FieldTraits.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/core/StateMachineFixture.h"

namespace vesk {
namespace {

using Names = std::vector<std::string>;

class GameStateMachineTest : public test::StateMachineFixture {
protected:
    // Subscribes a recorder under each of the eight states, so notifications can be compared
    // with the history.
    void RecordAllStates(GameStateMachine& m) {
        // Has to run before the pushes under test, because a subscriber is not told of states that
        // were accepted earlier.
        RecordUnder<RunningState, PauseState, LoseState, WinState, SceneLoading, CustomStateA, CustomStateB, CustomStateC>(m);
    }
    // The fold makes a separate subscription for each type, so each callback knows which name to
    // record. A single On with all the types would share one callback that can't tell which state
    // arrived.
    template <class... TStates>
    void RecordUnder(GameStateMachine& m) {
        (m.On<TStates>([this] { notified.push_back(ShortTypeName<TStates>()); }), ...);
    }
    // Gives the names in the order of acceptance, oldest first, in the same form as `notified`, so
    // the two can be compared directly.
    Names History(const GameStateMachine& m) const {
        Names out;
        for (const auto& s : m.StatesForEditor()) out.push_back(s->ToString());
        return out;
    }
    Names notified;
};

using PushFn = void (*)(GameStateMachine&);
// Makes a new instance on each call, so a refusal in the table comes from the classes and not from
// offering the same object twice. As a plain function it fits PushFn, which lets one row mix state
// types.
template <class TState>
void PushNew(GameStateMachine& m) {
    m.Push(std::make_shared<TState>());
}

// One row of the table: the pushes in order, the history they must leave and the error lines of
// the refused ones. `accepted` must not be empty, since the test reads its back() and dereferences
// Last().
struct AcceptanceCase {
    const char* name;
    std::vector<PushFn> pushes;
    Names accepted;
    Names errors;
};

TEST_F(GameStateMachineTest, AcceptsAgainstTheLastStateOnly) {
    const PushFn run = PushNew<RunningState>, pause = PushNew<PauseState>, lose = PushNew<LoseState>,
                 win = PushNew<WinState>, loading = PushNew<SceneLoading>, a = PushNew<CustomStateA>,
                 b = PushNew<CustomStateB>, c = PushNew<CustomStateC>;
    // A refused state is not stored, so it does not become the one that the next push is checked
    // against. In the last row RunningState and SceneLoading are accepted; the four pushes after
    // them are each held against SceneLoading, so all four errors name it. In the row for older
    // history LoseState passes because PauseState is last, although WinState came before.
    const std::vector<AcceptanceCase> cases = {
        {"any first state, even SceneLoading", {loading}, {"SceneLoading"}, {}},
        {"no direct repeat", {win, win}, {"WinState"}, {"WinState can't go after WinState"}},
        {"CustomStateC may repeat", {c, c}, {"CustomStateC", "CustomStateC"}, {}},
        {"older history does not count", {win, pause, lose}, {"WinState", "PauseState", "LoseState"}, {}},
        {"win then lose", {win, lose}, {"WinState"}, {"LoseState can't go after WinState"}},
        {"lose then win", {lose, win}, {"LoseState"}, {"WinState can't go after LoseState"}},
        {"win again after running", {win, run, win}, {"WinState", "RunningState", "WinState"}, {}},
        {"custom states interleave", {a, b, a, run, pause, run}, {"CustomStateA", "CustomStateB", "CustomStateA", "RunningState", "PauseState", "RunningState"}, {}},
        {"nothing after SceneLoading",
         {run, loading, win, c, run, loading},
         {"RunningState", "SceneLoading"},
         {"WinState can't go after SceneLoading", "CustomStateC can't go after SceneLoading",
          "RunningState can't go after SceneLoading", "SceneLoading can't go after SceneLoading"}},
    };
    for (const AcceptanceCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        test::LogCapture log;
        // The rows share one scene. Destroying the previous machine first gives each row an empty
        // history and only its own recorders.
        scene().DestroyAll();
        GameStateMachine& m = AddMachine();
        notified.clear();
        RecordAllStates(m);
        for (PushFn push : tc.pushes) push(m);
        EXPECT_EQ(History(m), tc.accepted);
        EXPECT_EQ(notified, tc.accepted);
        EXPECT_EQ(log.Errors(), tc.errors);
        EXPECT_EQ(m.Last()->ToString(), tc.accepted.back());
    }
}

TEST_F(GameStateMachineTest, SafeRefusalIsSilentAndNullIsAnError) {
    test::LogCapture log;
    GameStateMachine& m = AddMachine();
    m.Push<WinState>();
    // With `true` a refusal is silent: a repeated win and a loss right after a win both break the
    // rules, yet no line is logged at any level.
    m.Push<WinState>(true);
    m.Push<LoseState>(true);
    EXPECT_EQ(History(m), Names{"WinState"});
    EXPECT_TRUE(log.Lines().empty());
    // Thrown even in the default mode: logging instead of throwing applies to errors of
    // subscribers, not to a bad argument.
    EXPECT_THROW(m.Push(nullptr), MissingArgumentError);
    EXPECT_EQ(History(m), Names{"WinState"});
}

TEST_F(GameStateMachineTest, HistoryQueries) {
    GameStateMachine& m = AddMachine();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.Last(), nullptr);
    EXPECT_FALSE(m.IsGameFinished());
    EXPECT_EQ(m.GetLastOfType<WinState>(), nullptr);

    // Two objects of one class, held by the test, so the check on GetLastOfType can tell the later
    // instance from the earlier one.
    auto first = std::make_shared<WinState>();
    auto second = std::make_shared<WinState>();
    m.Push(first);
    // RunningState here and PauseState below keep the finishing states apart; WinState can follow
    // neither itself nor be followed directly by LoseState.
    m.Push<RunningState>();
    m.Push(second);
    m.Push<PauseState>();
    m.Push<LoseState>();

    EXPECT_FALSE(m.IsEmpty());
    // These queries search the whole history: WasWin holds although LoseState is last.
    EXPECT_TRUE(m.WasWin());
    EXPECT_TRUE(m.WasLose());
    EXPECT_TRUE(m.IsGameFinished());
    EXPECT_TRUE(m.Was<PauseState>());
    EXPECT_FALSE(m.Was<SceneLoading>());
    EXPECT_TRUE((m.WasAny<SceneLoading, RunningState>()));
    EXPECT_FALSE((m.WasAny<SceneLoading, CustomStateA>()));
    EXPECT_EQ(m.Count<WinState>(), 2);
    EXPECT_EQ(m.Count<CustomStateC>(), 0);
    EXPECT_EQ(m.GetLastOfType<WinState>(), second);
    EXPECT_TRUE(m.Last()->Is<LoseState>());

    // Push<T> offers the instance accepted last for T again.
    m.Push<WinState>(true);
    // The safe push above was refused because LoseState is last, so `second` is still the newest
    // win. After RunningState it is accepted, and the history then holds `first`, `second` and
    // `second` again, which makes the count 3.
    m.Push<RunningState>();
    m.Push<WinState>();
    EXPECT_EQ(m.StatesForEditor().back(), second);
    EXPECT_EQ(m.Count<WinState>(), 3);
}

// A state family of the scene design's own, to check that classes match exactly.
class TestBaseState : public GameState {};
class TestDerivedState final : public TestBaseState {};

TEST_F(GameStateMachineTest, NotifiesTheExactClassOnly) {
    GameStateMachine& m = AddMachine();
    Names calls;
    // Stays silent for all five pushes below, because subscribers are found by the state's own
    // class and not by its bases.
    m.On<GameState>([&] { calls.push_back("GameState"); });
    m.On<TestBaseState>([&] { calls.push_back("TestBaseState"); });
    m.On<TestDerivedState, WinState>([&] { calls.push_back("derived or win"); });
    m.Push<TestDerivedState>();
    m.Push<LoseState>();
    m.Push<TestBaseState>();
    m.Push<RunningState>();
    m.Push<WinState>();
    EXPECT_EQ(calls, (Names{"derived or win", "TestBaseState", "derived or win"}));
    // Is and Count ignore inheritance as well: the derived state is not a TestBaseState, so only
    // the one pushed as exactly that class is counted.
    EXPECT_FALSE(m.GetLastOfType<TestDerivedState>()->Is<TestBaseState>());
    EXPECT_EQ(m.GetLastOfType<TestDerivedState>()->ToString(), "TestDerivedState");
    EXPECT_EQ(m.Count<TestBaseState>(), 1);
}

// A push made inside a callback is decided, stored and walked to its end before the outer walk
// moves on. "run 1" pushes WinState; "win 1" has LoseState refused and pushes CustomStateC, which
// repeats itself until there are three. Then the win walk resumes with "win 2", and the run walk
// ends with "run 2". By then the last state is CustomStateC, so a subscriber can't assume that the
// state it was called for is still the last one.
TEST_F(GameStateMachineTest, NestedPushIsDecidedAndNotifiedBeforeTheWalkGoesOn) {
    test::LogCapture log;
    GameStateMachine& m = AddMachine();
    Names calls;
    m.On<RunningState>([&] {
        calls.push_back("run 1");
        m.Push<WinState>();
    });
    m.On<RunningState>([&] { calls.push_back("run 2"); });
    m.On<WinState>([&] {
        calls.push_back("win 1");
        m.Push<LoseState>(); // refused against the new Last
        m.Push<CustomStateC>();
    });
    m.On<WinState>([&] { calls.push_back("win 2"); });
    m.On<CustomStateC>([&] {
        calls.push_back("c");
        // The state is stored before its callbacks run, so the nested calls see counts of 1, 2 and
        // 3, and the third ends the recursion.
        if (m.Count<CustomStateC>() < 3) m.Push<CustomStateC>(); // the same list, walked again inside
    });
    m.Push<RunningState>();
    EXPECT_EQ(calls, (Names{"run 1", "win 1", "c", "c", "c", "win 2", "run 2"}));
    EXPECT_EQ(History(m), (Names{"RunningState", "WinState", "CustomStateC", "CustomStateC", "CustomStateC"}));
    EXPECT_EQ(log.Errors(), Names{"LoseState can't go after WinState"});
}

TEST_F(GameStateMachineTest, SubscriptionMadeDuringAWalkJoinsIt) {
    GameStateMachine& m = AddMachine();
    Names calls;
    m.On<WinState>([&] {
        calls.push_back("first");
        // Enough new entries that the list grows while this callback still runs.
        for (int i = 0; i < 100; ++i) m.On<WinState>([&calls, i] {
            // Only the last of the hundred records anything, which shows that the walk reached the
            // very end of the grown list. `i` is captured by value because the loop is over when
            // this callback runs.
            if (i == 99) calls.push_back("late");
        });
    });
    m.On<WinState>([&] { calls.push_back("second"); });
    m.Push<WinState>();
    // New entries go behind those already there, so "late" comes after "second" but still within
    // the same push.
    EXPECT_EQ(calls, (Names{"first", "second", "late"}));
    // The two subscriptions made by the test plus the hundred made by the first callback.
    EXPECT_EQ(m.SubscriberCount<WinState>(), 102);
}

TEST_F(GameStateMachineTest, DefaultModeLogsASubscriberErrorAndGoesOn) {
    test::LogCapture log;
    GameStateMachine& m = AddMachine();
    GameObject& owner = scene().CreateObject("Thrower");
    Names calls;
    // The owner's name goes into the log line; an entry without an owner gets the shorter form
    // without a name.
    m.On<WinState>([] { throw Error("boom"); }, &owner);
    m.On<WinState>([&] { calls.push_back("after error"); });
    // An int carries no message to read, so this one is logged as an unknown error. It must not
    // escape either, or "after unknown" would be missing.
    m.On<WinState>([] { throw 42; });
    m.On<WinState>([&] { calls.push_back("after unknown"); });
    EXPECT_NO_THROW(m.Push<WinState>());
    EXPECT_EQ(calls, (Names{"after error", "after unknown"}));
    EXPECT_EQ(log.Errors(), (Names{"Subscriber of WinState on 'Thrower' failed: boom",
                                   "Subscriber of WinState failed: unknown error"}));
}

TEST_F(GameStateMachineTest, OptimizedModePassesTheErrorToThePusher) {
    UseOptimizedMode();
    test::LogCapture log;
    GameStateMachine& m = AddMachine();
    Names calls;
    // Subscribed under both states, so the same two callbacks can show where the failed walk
    // stopped and that a later one runs to its end.
    m.On<WinState, RunningState>([&] { calls.push_back("before"); });
    m.On<WinState>([] { throw Error("boom"); });
    m.On<WinState, RunningState>([&] { calls.push_back("after"); });
    EXPECT_THROW(m.Push<WinState>(), Error);
    // The state was stored before the walk began, and the error does not take it back.
    EXPECT_TRUE(m.WasWin());
    EXPECT_EQ(calls, Names{"before"});
    EXPECT_TRUE(log.Errors().empty());
    // The failed walk left the machine usable.
    m.Push<RunningState>();
    // The first "before" comes from the failed win. The other two entries come from RunningState,
    // under which the throwing callback was not subscribed.
    EXPECT_EQ(calls, (Names{"before", "before", "after"}));
}

TEST_F(GameStateMachineTest, UnreadableSettingsFallBackToTheDefaultMode) {
    RestartWithCoreSettings(R"({"stateMachineOptimizedMode": "yes"})");
    // Starts after the restart and still receives the settings error, so the settings are read
    // when they are first needed and not while the engine starts. The JSON itself is well formed;
    // only the type of the value is wrong.
    test::LogCapture log;
    GameStateMachine& m = AddMachine();
    int calls = 0;
    m.On<WinState>([] { throw Error("boom"); });
    m.On<WinState>([&] { ++calls; });
    EXPECT_NO_THROW(m.Push<WinState>());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(m.OptimizedMode());
    const Names errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("settings/CoreSettings.json"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "Subscriber of WinState failed: boom");
}

// The subscribers' writes are one transaction; an error that ends the walk does not take back
// what was stored before it.
TEST_F(GameStateMachineTest, WhatSubscribersStoredBeforeAnEndingErrorIsCommitted) {
    UseOptimizedMode();
    // The store lives in a file in the test's folder, so that a second connection can open it
    // below.
    engine->SetStore(KeyValueStore::Open(root / "save"));
    GameStateMachine& m = AddMachine();
    m.On<WinState>([&] { engine->Store().SetInt(kSaveStore, "before", 1); });
    m.On<WinState>([] { throw Error("boom"); });
    EXPECT_THROW(m.Push<WinState>(), Error);
    EXPECT_FALSE(engine->Store().Db().InTransaction());
    // A separate connection sees only committed data. Asking engine->Store() instead would prove
    // nothing, since a connection also sees its own uncommitted writes.
    Database reader(root / "save" / kSaveFileName);
    Statement row = reader.Prepare("SELECT value FROM kv WHERE key = 'before'");
    ASSERT_TRUE(row.Step()) << "the write before the error was rolled back";
    EXPECT_EQ(row.ColumnInt64(0), 1);
}

TEST_F(GameStateMachineTest, EmptyActionsAreSkippedAndPrunedOnlyInOptimizedMode) {
    for (bool optimized : {false, true}) {
        SCOPED_TRACE(optimized ? "optimized" : "default");
        if (optimized) UseOptimizedMode();
        GameStateMachine& m = AddMachine();
        int calls = 0;
        // Two empty actions side by side: removing the first shifts the second into its place, and
        // the walk must not step over it.
        m.On<CustomStateC>(nullptr);
        m.On<CustomStateC>(nullptr);
        m.On<CustomStateC>([&] { ++calls; });
        m.Push<CustomStateC>();
        m.Push<CustomStateC>();
        EXPECT_EQ(calls, 2);
        // The default mode skips the empty entries but keeps them, which leaves 3. The optimized
        // walk drops both and leaves the one real callback, which still ran on each of the two
        // pushes.
        EXPECT_EQ(m.SubscriberCount<CustomStateC>(), optimized ? 1 : 3);
    }
}

TEST_F(GameStateMachineTest, RemoveSubscriberDoesNothingInDefaultMode) {
    test::LogCapture log;
    GameStateMachine& m = AddMachine();
    GameObject& owner = scene().CreateObject("Owner");
    int calls = 0;
    // One callback for two states is stored under each of them, so the check on LoseState covers a
    // list that is not walked here.
    m.On<WinState, LoseState>([&] { ++calls; }, &owner);
    m.RemoveSubscriber(&owner);
    m.Push<WinState>();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m.SubscriberCount<LoseState>(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameStateMachineTest, OptimizedRemoveSubscriberDropsEveryEntryOfTheOwner) {
    UseOptimizedMode();
    test::LogCapture log;
    GameStateMachine& m = AddMachine();
    GameObject& owner = scene().CreateObject("Owner");
    GameObject& other = scene().CreateObject("Other");
    Names calls;
    m.On<WinState>([&] { calls.push_back("owner 1"); }, &owner);
    m.On<WinState>([&] { calls.push_back("owner 2"); }, &owner); // adjacent to the first
    m.On<WinState>([&] { calls.push_back("other"); }, &other);
    // Lies in the lists of two states, so removal has to go through the lists of other states too;
    // the LoseState count then falls to 0.
    m.On<WinState, LoseState>([&] { calls.push_back("owner 3"); }, &owner);
    m.On<WinState>([&] { calls.push_back("nobody"); });

    // A null owner is logged with an empty name but removes nothing. The "nobody" entry has no
    // owner either and must still be called.
    m.RemoveSubscriber(nullptr);
    m.RemoveSubscriber(&owner);
    EXPECT_EQ(m.SubscriberCount<LoseState>(), 0);
    m.Push<WinState>();
    EXPECT_EQ(calls, (Names{"other", "nobody"}));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].second, "Remove: ");
    EXPECT_EQ(log.Lines()[1].second, "Remove: Owner");
}

TEST_F(GameStateMachineTest, OptimizedRemovalDuringAWalkSkipsNoOtherEntry) {
    UseOptimizedMode();
    test::LogCapture log;
    GameStateMachine& m = AddMachine();
    GameObject& leaver = scene().CreateObject("Leaver");
    Names calls;
    // This callback removes its own entry while it runs, along with the one after it. Of remover,
    // leaver and stayer only stayer remains, now at index 0; a walk that simply went on to index 1
    // would miss it.
    m.On<WinState>([&] {
        calls.push_back("remover");
        m.RemoveSubscriber(&leaver);
    }, &leaver);
    m.On<WinState>([&] { calls.push_back("leaver"); }, &leaver);
    m.On<WinState>([&] { calls.push_back("stayer"); });
    m.Push<WinState>();
    EXPECT_EQ(calls, (Names{"remover", "stayer"}));
    EXPECT_EQ(m.SubscriberCount<WinState>(), 1);
}

TEST_F(GameStateMachineTest, SubscriptionOfADestroyedOwnerIsKeptButNotCalled) {
    GameStateMachine& m = AddMachine();
    GameObject& owner = scene().CreateObject("Owner");
    int calls = 0;
    m.On<WinState>([&] { ++calls; }, &owner);
    m.On<WinState>([&] { ++calls; });
    // Destroying the owner does not touch the list. The walk finds the owner dead and passes over
    // its entry, hence one call but still two entries.
    DestroyImmediate(owner);
    m.Push<WinState>();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m.SubscriberCount<WinState>(), 2);
}

TEST_F(GameStateMachineTest, CallbackThatDestroysTheMachineEndsTheWalk) {
    GameStateMachine& m = AddMachine();
    Names calls;
    // The machine is destroyed while its own Push is on the stack, so the walk has to notice this
    // before it touches the list again. `m` is dangling after the push, which is why the test asks
    // the scene.
    m.On<WinState>([&] {
        calls.push_back("destroyer");
        DestroyImmediate(m.GetGameObject());
    });
    m.On<WinState>([&] { calls.push_back("never"); });
    m.Push<WinState>();
    EXPECT_EQ(calls, Names{"destroyer"});
    EXPECT_EQ(scene().Find("Machine"), nullptr);
}

// Notes what reached it up to and including its first Update.
class FirstFrameProbe : public GameStateMachineUser {
public:
    void OnGameRun() override { Note("run"); }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override {
        Note("update");
        // Set after the note, so the first Update is still recorded and the second frame adds
        // nothing.
        updated_ = true;
    }
    // Static because the scene load creates the probe, and the test holds no pointer to it. Each
    // pass has to clear it first.
    static Names events;

private:
    void Note(const char* what) {
        if (!updated_) events.push_back(what);
    }
    bool updated_ = false;
};
Names FirstFrameProbe::events;

TEST_F(GameStateMachineTest, StartStateIsPushedBeforeTheFirstFrame) {
    // The scene file refers to the probe by this name, so the registration has to come before the
    // scene is loaded.
    TypeRegistry::Get().Component<FirstFrameProbe>("FirstFrameProbe").Base<GameStateMachineUser>();
    for (const char* start : {"Running", "None"}) {
        SCOPED_TRACE(start);
        FirstFrameProbe::events.clear();
        Write("scenes/Level.json", std::string(R"({"objects": [
            {"name": "Machine", "components": [{"type": "GameStateMachine", "_startState": ")") + start + R"("}]},
            {"name": "Probe", "components": [{"type": "FirstFrameProbe"}]}]})");
        engine->Scenes().LoadSceneNow("Level");
        engine->GetTime().SetFixedDeltaTime(engine->FrameTime()); // one fixed step in the first frame
        GameStateMachine* m = CommonGameplayFacade::_stateMachine(engine->ActiveScene());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Name(), "Machine");
        EXPECT_TRUE(m->IsEmpty()); // nothing before the frame loop runs
        engine->RunFrames(2);
        if (std::string(start) == "Running") {
            // "run" comes first: the start state is pushed ahead of even the first FixedUpdate.
            // With "None" that entry is missing and the history stays empty.
            EXPECT_EQ(FirstFrameProbe::events, (Names{"run", "fixed", "update"}));
            EXPECT_EQ(m->Count<RunningState>(), 1);
        } else {
            EXPECT_EQ(FirstFrameProbe::events, (Names{"fixed", "update"}));
            EXPECT_TRUE(m->IsEmpty());
        }
    }
}

TEST_F(GameStateMachineTest, FacadeFindsTheSceneMachineAgainAfterALoad) {
    // No machine was placed, so the facade creates one; the second call must return that same
    // object and not another.
    GameStateMachine* created = CommonGameplayFacade::_stateMachine(engine->ActiveScene());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Name(), "GameStateMachine [created at runtime]");
    EXPECT_EQ(CommonGameplayFacade::_stateMachine(engine->ActiveScene()), created);
    created->Push<WinState>();

    // `created` belongs to the scene before this load and is not used again. The facade has to
    // find the machine of the new scene, whose history does not include the earlier win.
    engine->Scenes().LoadEmpty("Next");
    GameStateMachine& placed = AddMachine();
    EXPECT_EQ(CommonGameplayFacade::_stateMachine(engine->ActiveScene()), &placed);
    EXPECT_TRUE(placed.IsEmpty());
}

} // namespace
} // namespace vesk
