/*
 * Checks EventList, which makes the calls stored in a scene or prefab file and then runs listeners
 * added from code. A stored call names a target object, a component type and a method, and
 * MethodRegistry ties the method's name to a C++ member function; the malformed calls tried here
 * fail at load, before any Invoke. Probe components append what they did to g_calls, which tests
 * compare with an expected sequence. The fixture registers the types and builds an engine on a
 * temporary folder, and a test must write its files there before loading them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/PlatformTypes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldTraits.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/events/EventList.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Shared by the whole process, so SetUp clears it. A test that checks two invocations separately
// clears it in between.
std::vector<std::string> g_calls; // what the probes and listeners did, in order

// The recording methods cover no argument, bool, int, float and string. An entry joins label,
// method and value, so SetFlag(true) on the probe labelled B gives "B.SetFlag(true)" and several
// probes can be told apart.
class EventProbe : public Component {
public:
    std::string _label = "probe";
    void Ping() { g_calls.push_back(_label + ".Ping"); }
    void SetFlag(bool on) { g_calls.push_back(_label + ".SetFlag(" + (on ? "true" : "false") + ")"); }
    void Add(int n) { g_calls.push_back(_label + ".Add(" + std::to_string(n) + ")"); }
    // std::to_string prints a float with six decimals, so an argument of 2 is recorded as
    // 2.000000.
    void Scale(float f) { g_calls.push_back(_label + ".Scale(" + std::to_string(f) + ")"); }
    void Say(const std::string& s) { g_calls.push_back(_label + ".Say(" + s + ")"); }
    // Throws without recording anything, so a failed call shows in the log and not in g_calls.
    void Fail() { throw Error("probe failure"); }
    // Exists in C++ but has no registry entry, so a scene that names it must fail to load.
    void NotRegistered() {}
};

// Methods registered for the base serve the derived type.
class LoudProbe : public EventProbe {};

// The list is a registered field, so the loader fills its calls from the "onHit" key of the
// component.
class EventSource : public Component {
public:
    EventList onHit;
};

// SetUp runs this for each test, so registering again in one process must not add second entries:
// the error text in kBadCalls lists each method once, in the order registered here. Adding,
// removing or reordering a method means changing that text too.
void RegisterEventTestTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<EventProbe>("EventProbe").Field("_label", &EventProbe::_label);
    // The base link lets a LoudProbe take the _label field and the methods registered below
    // without entries of its own.
    r.Component<LoudProbe>("LoudProbe").Base<EventProbe>();
    r.Component<EventSource>("EventSource").Field("onHit", &EventSource::onHit);
    MethodRegistry::Register<EventProbe>("Ping", &EventProbe::Ping);
    MethodRegistry::Register<EventProbe>("SetFlag", &EventProbe::SetFlag);
    MethodRegistry::Register<EventProbe>("Add", &EventProbe::Add);
    MethodRegistry::Register<EventProbe>("Scale", &EventProbe::Scale);
    MethodRegistry::Register<EventProbe>("Say", &EventProbe::Say);
    MethodRegistry::Register<EventProbe>("Fail", &EventProbe::Fail);
}

// Gives each test a new engine on an asset folder that holds no files yet.
class EventListTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        RegisterEventTestTypes();
        g_calls.clear();
        // Process id and test name together keep the folders apart, both between parallel runs and
        // between the tests of one run.
        root = std::filesystem::temp_directory_path() /
               ("vesk-events-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        engine = test::MakeEngine(root.string());
    }
    // The engine and its scenes go before the folder they were loaded from.
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }
    // The folder in rel must exist already, since ofstream does not create one. The temporary
    // stream closes at the end of the statement, so a load right after it sees the whole text.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    // Loads a scene of a source whose onHit holds `calls`, beside the probes A (EventProbe) and
    // B (LoudProbe, a child of Holder); returns the source's list.
    EventList& LoadWithCalls(const std::string& calls) {
        // calls is pasted in as raw JSON, so a test can also pass a broken call or something that
        // is not a list. Source has to stay the first object with EventSource as its first
        // component, because the expected error paths start with those two indices.
        Write("scenes/Calls.json", R"({"objects": [
            {"name": "Source", "components": [{"type": "EventSource", "onHit": )" + calls + R"(}]},
            {"name": "A", "components": [{"type": "EventProbe", "_label": "A"}]},
            {"name": "Holder", "children": [{"name": "B", "components": [{"type": "LoudProbe", "_label": "B"}]}]}]})");
        engine->Scenes().LoadSceneNow("Calls");
        // The reference points into the live component and is good only as long as the loaded
        // scene keeps Source.
        return engine->ActiveScene().Find("Source")->GetComponent<EventSource>()->onHit;
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(EventListTest, SceneCallsRunInFileOrderThenCodeListenersInSubscriptionOrder) {
    // Type names cross over in two of the calls: SetFlag is asked of LoudProbe though it is
    // registered for the base, and Scale names EventProbe though the object holds a LoudProbe. The
    // JSON integer 2 is also accepted for a float parameter.
    EventList& list = LoadWithCalls(R"([
        {"target": {"ref": "A"}, "component": "EventProbe", "method": "Ping"},
        {"target": {"ref": "Holder/B"}, "component": "LoudProbe", "method": "SetFlag", "argument": true},
        {"target": {"ref": "A"}, "component": "EventProbe", "method": "Add", "argument": -4},
        {"target": {"ref": "Holder/B"}, "component": "EventProbe", "method": "Scale", "argument": 2},
        {"target": {"ref": "A"}, "component": "EventProbe", "method": "Say", "argument": "hi"}])");
    ASSERT_EQ(list.Calls().size(), 5u);
    // By the end of the load the path Holder/B has been resolved to the object itself.
    EXPECT_EQ(list.Calls()[1].target.Get(), engine->ActiveScene().Find("Holder/B"));
    // Listeners added before the scene calls existed still come after them.
    list.AddListener([] { g_calls.push_back("first listener"); });
    list.AddListener([] { g_calls.push_back("second listener"); });

    list.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Ping", "B.SetFlag(true)", "A.Add(-4)", "B.Scale(2.000000)", "A.Say(hi)",
                                                 "first listener", "second listener"}));
    g_calls.clear();
    list.Invoke();
    // Five calls and two listeners make seven entries.
    EXPECT_EQ(g_calls.size(), 7u) << "invoking again makes every call again";
}

// One malformed call, with the place and a part of the text that its error must carry.
struct BadCall {
    const char* what;
    const char* call;
    const char* pointer; // below /objects/0/components/0/onHit
    const char* message;
};

// A wrong value is blamed on its own key, such as /1/argument, and a missing key on the call as a
// whole, /1. The EventSource case is wrong twice, as A has no such component either; its expected
// pointer needs the method to be reported before the target.
const BadCall kBadCalls[] = {
    {"unregistered method", R"({"target": {"ref": "A"}, "component": "EventProbe", "method": "NotRegistered"})", "/1/method",
     "\"NotRegistered\" is not a registered method of EventProbe (registered: Ping, SetFlag, Add, Scale, Say, Fail)"},
    {"type without methods", R"({"target": {"ref": "A"}, "component": "EventSource", "method": "Ping"})", "/1/method",
     "\"Ping\" is not a registered method of EventSource (it has none)"},
    {"unknown component type", R"({"target": {"ref": "A"}, "component": "Nope", "method": "Ping"})", "/1/component",
     "unknown component type \"Nope\""},
    {"missing argument", R"({"target": {"ref": "A"}, "component": "EventProbe", "method": "Add"})", "/1",
     "EventProbe.Add needs \"argument\": an int"},
    {"argument of the wrong kind", R"({"target": {"ref": "A"}, "component": "EventProbe", "method": "Add", "argument": 1.5})",
     "/1/argument", "expected an integer, got a number"},
    {"argument for a method taking none", R"({"target": {"ref": "A"}, "component": "EventProbe", "method": "Ping", "argument": 1})",
     "/1/argument", "Ping takes no argument"},
    {"target without the component", R"({"target": {"ref": "Holder"}, "component": "EventProbe", "method": "Ping"})",
     "/1/target/ref", "object 'Holder' has no EventProbe"},
    {"dangling target", R"({"target": {"ref": "Gone"}, "component": "EventProbe", "method": "Ping"})", "/1/target/ref",
     "reference to \"Gone\" resolves to nothing"},
    {"no target", R"({"component": "EventProbe", "method": "Ping"})", "/1", "an event call needs \"target\""},
    {"unknown key", R"({"target": {"ref": "A"}, "component": "EventProbe", "method": "Ping", "mode": 1})", "/1/mode",
     "unknown key \"mode\" of an event call"},
    {"not an object", R"("A.Ping")", "/1", "expected an event call"},
};

TEST_F(EventListTest, BadCallsAreLoadErrorsNamingFileAndPlace) {
    for (const BadCall& bad : kBadCalls) {
        SCOPED_TRACE(bad.what);
        try {
            // A good call goes first, which gives the bad one index 1. A loader that blamed the
            // first entry or the whole list would fail the path check.
            LoadWithCalls(std::string(R"([{"target": {"ref": "A"}, "component": "EventProbe", "method": "Ping"}, )") + bad.call + "]");
            ADD_FAILURE() << "loaded without an error";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), "scenes/Calls.json");
            // For the missing argument this builds /objects/0/components/0/onHit/1, and for the
            // fractional one the same path with /argument after it.
            EXPECT_EQ(e.JsonPath(), std::string("/objects/0/components/0/onHit") + bad.pointer);
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
        }
    }
    // Without a list there is no index to name, so the error path ends at the field.
    try {
        LoadWithCalls(R"({"target": {"ref": "A"}})");
        ADD_FAILURE() << "a single call instead of a list loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.JsonPath(), "/objects/0/components/0/onHit");
    }
}

TEST_F(EventListTest, ListenersAddedOrRemovedDuringAnInvocation) {
    EventList list;
    int late = 0;
    int victim = 0;
    int self = 0;
    // The ids are captured by reference because each is known only after its AddListener returns.
    // This listener removes itself while it runs, and the invocation must still go on to the next
    // one.
    self = list.AddListener([&] {
        g_calls.push_back("self");
        EXPECT_TRUE(list.RemoveListener(self));
    });
    list.AddListener([&] {
        g_calls.push_back("remover");
        // A non-zero late marks the second invocation, in which the removal and the addition must
        // not be repeated.
        if (late) return;
        EXPECT_TRUE(list.RemoveListener(victim));
        late = list.AddListener([] { g_calls.push_back("late"); });
    });
    victim = list.AddListener([] { g_calls.push_back("victim"); });
    EXPECT_EQ(list.ListenerCount(), 3);

    list.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self", "remover"}))
        << "a removed listener is not called again, one added is left for the next invocation";
    // Three listeners, less self and victim, plus late, leave two.
    EXPECT_EQ(list.ListenerCount(), 2);

    g_calls.clear();
    list.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"remover", "late"}));
    EXPECT_TRUE(list.RemoveListener(late));
    EXPECT_FALSE(list.RemoveListener(late)) << "removing twice reports nothing to remove";
    EXPECT_FALSE(list.RemoveListener(victim));
    // A null callable is refused when it is added, not later when the list is invoked.
    EXPECT_THROW(list.AddListener(nullptr), MissingArgumentError);
}

TEST_F(EventListTest, ListenerAddedAndRemovedInOneInvocationNeverRuns) {
    EventList list;
    list.AddListener([&] {
        // All of this happens while the list is being invoked. The new id can be removed before
        // its listener has ever run, and the clearing then takes out both the running listener and
        // the one still waiting.
        const int id = list.AddListener([] { g_calls.push_back("never"); });
        EXPECT_TRUE(list.RemoveListener(id));
        list.RemoveAllListeners();
    });
    list.AddListener([] { g_calls.push_back("cleared before its turn"); });
    list.Invoke();
    // The second call finds an empty list, which shows that nothing was only put off until later.
    list.Invoke();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(list.ListenerCount(), 0);
}

TEST_F(EventListTest, CallOnADestroyedTargetIsSkippedWithOneErrorLine) {
    EventList& list = LoadWithCalls(R"([
        {"target": {"ref": "Holder/B"}, "component": "EventProbe", "method": "Ping"},
        {"target": {"ref": "A"}, "component": "EventProbe", "method": "Ping"}])");
    list.AddListener([] { g_calls.push_back("listener"); });
    // Destroying Holder takes its child B along, so the first call loses its target while the one
    // on A stays good.
    DestroyImmediate(*engine->ActiveScene().Find("Holder"));
    // The capture starts after the destruction, so the one error counted below comes from Invoke.
    test::LogCapture log;
    list.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Ping", "listener"}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("EventProbe.Ping on 'Holder/B' skipped: its target object is gone"), std::string::npos)
        << log.Errors()[0];
}

TEST_F(EventListTest, CallsAndListenersThatThrowAreLoggedAndTheRestStillRun) {
    EventList& list = LoadWithCalls(R"([
        {"target": {"ref": "A"}, "component": "EventProbe", "method": "Fail"},
        {"target": {"ref": "A"}, "component": "EventProbe", "method": "Ping"}])");
    list.AddListener([] { throw Error("listener failure"); });
    list.AddListener([] { g_calls.push_back("listener"); });
    test::LogCapture log;
    // Failures are caught for each call and each listener separately, so the next one still has
    // its turn and nothing is thrown out of Invoke.
    list.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Ping", "listener"}));
    EXPECT_TRUE(log.Contains("EventProbe.Fail on 'A' failed: probe failure"));
    EXPECT_TRUE(log.Contains("listener failure"));
}

TEST_F(EventListTest, InvocationStopsWhenACallDestroysTheList) {
    GameObject& go = engine->ActiveScene().CreateObject("Owner");
    auto* source = go.AddComponent<EventSource>();
    // The object owns the component and the component holds the list, so this listener destroys
    // the list that is calling it. Invoke has to notice that on return and go no further. From
    // then on source dangles too, which is why the test reads only g_calls afterwards.
    source->onHit.AddListener([&] {
        g_calls.push_back("destroyer");
        DestroyImmediate(go);
    });
    source->onHit.AddListener([] { g_calls.push_back("after"); });
    source->onHit.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"destroyer"}));
}

TEST_F(EventListTest, InstantiateRemapsTargetsAndLeavesCodeListenersBehind) {
    // References in a prefab are resolved from its root: "Inner" is the child and "." is the root
    // itself.
    Write("prefabs/Panel.json", R"({"name": "Panel",
        "components": [{"type": "EventSource", "onHit": [
            {"target": {"ref": "Inner"}, "component": "EventProbe", "method": "Ping"},
            {"target": {"ref": "."}, "component": "EventProbe", "method": "Say", "argument": "root"}]},
                       {"type": "EventProbe", "_label": "panel"}],
        "children": [{"name": "Inner", "components": [{"type": "EventProbe", "_label": "inner"}]}]})");
    Write("scenes/World.json", R"({"objects": [{"name": "Outside", "components": [{"type": "EventProbe", "_label": "outside"}]}]})");
    engine->Scenes().LoadSceneNow("World");
    GameObject* prefab = engine->Assets().LoadPrefab("prefabs/Panel.json");
    GameObject& first = engine->ActiveScene().Instantiate(*prefab);
    EventList& original = first.GetComponent<EventSource>()->onHit;
    original.AddListener([] { g_calls.push_back("original's listener"); });
    first.GetComponent<EventProbe>()->_label = "first";

    // This copies a live object, not the prefab, so calls that target objects inside first must
    // end up on the matching objects inside second.
    GameObject& second = engine->ActiveScene().Instantiate(first);
    second.GetComponent<EventProbe>()->_label = "second";
    // Child 0 is Inner. The new labels keep the two instances apart in g_calls, where both inner
    // probes could otherwise log the same text.
    second.GetTransform().GetChild(0)->GetGameObject().GetComponent<EventProbe>()->_label = "second inner";
    EventList& copy = second.GetComponent<EventSource>()->onHit;
    EXPECT_EQ(copy.Calls()[0].target.Get(), &second.GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(copy.Calls()[1].target.Get(), &second);
    EXPECT_EQ(copy.ListenerCount(), 0);

    copy.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second inner.Ping", "second.Say(root)"}));
    g_calls.clear();
    // The first instance must still have its own targets and its listener after being copied.
    original.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"inner.Ping", "first.Say(root)", "original's listener"}));
}

} // namespace
} // namespace vesk
