/*
 * Checks when component hooks run and in what order: waking, starting, the passes of a frame,
 * switching on and off, destruction and scene loads. Test components write strings to a vector,
 * mostly through a pointer at namespace level, the tests move the engine on with whole frames, and
 * the strings are compared in order. Two parameterized fixtures repeat their checks for each frame
 * pass and for each way a component gets onto an object. A pointer must be set before a hook that
 * writes through it can run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Points at the events of the running LifecycleTest. Recorder's hooks use it without a null check.
std::vector<std::string>* g_events = nullptr;

// Writes "<object>.<hook>" for every hook it receives.
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void FixedUpdate() override {
        if (logUpdates) Note("FixedUpdate");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Off by default, so tests about waking and destruction are not filled with entries from each
    // frame.
    bool logUpdates = false;

private:
    // Name() gives the object's name, so two recorders on one object would write the same strings.
    void Note(const char* hook) { g_events->push_back(Name() + "." + hook); }
};

// Creates an object named "Spawned" from its first Update, once.
class Spawner : public Component {
public:
    void Update() override {
        if (done) return;
        done = true;
        auto& o = GetGameObject().GetScene().CreateObject("Spawned");
        // Awake and OnEnable have already run when AddComponent returns, so the flag affects just
        // the later hooks.
        o.AddComponent<Recorder>()->logUpdates = true;
    }
    bool done = false;
};

// Fails on each Update, to show that one broken component does not stop the rest.
class Thrower : public Component {
public:
    void Update() override { throw Error("boom"); }
};

// Gives each test its own engine and an empty event list. The scene is looked up on each call,
// because a scene load replaces the active one.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events = &events;
        engine = test::MakeEngine();
    }
    void TearDown() override {
        // Destroying the engine still runs OnDisable and OnDestroy, which write through g_events,
        // so the pointer is cleared afterwards.
        engine.reset();
        g_events = nullptr;
    }
    Scene& scene() { return engine->ActiveScene(); }
    std::vector<std::string> events;
    std::unique_ptr<Engine> engine;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    auto& o = scene().CreateObject("A");
    o.AddComponent<Recorder>()->logUpdates = true;
    // Both hooks run inside AddComponent, before any frame.
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    events.clear();
    engine->Frame(0.02f);
    // One fixed step of 0.02 s fits the frame; Start comes before any FixedUpdate.
    EXPECT_EQ(events, (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringFrameStartNextFrame) {
    scene().CreateObject("S").AddComponent<Spawner>();
    engine->Frame(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"Spawned.Awake", "Spawned.OnEnable"}));
    events.clear();
    engine->Frame(1.0f / 60);
    // A frame of 1/60 s is shorter than a 0.02 s step, so it may or may not hold a FixedUpdate.
    // That is why just the first and the last event are checked.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "Spawned.Start");
    EXPECT_EQ(events.back(), "Spawned.LateUpdate");
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenSwitchedOn) {
    auto& parent = scene().CreateObject("P");
    parent.SetActive(false);
    // The child's own switch stays on, but its parent is off, so its components do not wake yet.
    auto& child = scene().CreateObject("C", &parent.GetTransform());
    child.AddComponent<Recorder>();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    events.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    // Awake runs once in a component's life; switching off and on again repeats just OnDisable and
    // OnEnable.
    EXPECT_EQ(events, (std::vector<std::string>{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnable) {
    auto& o = scene().CreateObject("A");
    // The object is switched off first, so that the component can be disabled before its Awake
    // runs.
    o.SetActive(false);
    auto* r = o.AddComponent<Recorder>();
    r->SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake"}));
    r->SetEnabled(true);
    EXPECT_EQ(events.back(), "A.OnEnable");
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEnd) {
    auto& o = scene().CreateObject("A");
    o.AddComponent<Recorder>();
    Ref<GameObject> ref(&o);
    engine->Frame(1.0f / 60);
    events.clear();
    Destroy(o);
    // Destroy just marks the object. Refs to it stay valid and no hook runs until the frame ends.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(o.IsDestroyPending());
    EXPECT_TRUE(events.empty());
    engine->Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_EQ(events, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentDestroyIsDeferredToFrameEnd) {
    auto& o = scene().CreateObject("A");
    auto* r = o.AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    engine->Frame(1.0f / 60);
    events.clear();
    // Just the component goes; its object lives on and is queried again after the frame.
    Destroy(*r);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(r->IsDestroyPending());
    EXPECT_EQ(o.GetComponent<Recorder>(), r) << "still attached until the frame ends";
    EXPECT_TRUE(events.empty());
    engine->Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    auto& o = scene().CreateObject("A");
    Ref<GameObject> ref(&o);
    Destroy(o, 0.5f);
    // The scale is set after Destroy, so the delay must count game time as it passes, not a
    // real-time deadline worked out at the call.
    engine->GetTime().SetTimeScale(0.5f);
    engine->RunFrames(59); // 0.49 s of game time
    EXPECT_TRUE(ref);
    // Two more frames make 61, or 0.508 s of game time, which is past the 0.5 s delay.
    engine->RunFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyTakesChildrenAndSkipsTheDeadTwice) {
    auto& parent = scene().CreateObject("P");
    auto& child = scene().CreateObject("C", &parent.GetTransform());
    child.AddComponent<Recorder>();
    Ref<GameObject> childRef(&child);
    // The child is marked on its own and goes with its parent too, and the parent is marked twice,
    // yet OnDestroy must run once.
    Destroy(child);
    Destroy(parent);
    Destroy(parent);
    engine->Frame(1.0f / 60);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(std::count(events.begin(), events.end(), "C.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateIsSafe) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            // The Ref is empty after the first kill, so the second frame does not destroy the
            // object again.
            if (victim) DestroyImmediate(*victim);
        }
    };
    auto& a = scene().CreateObject("A");
    auto& b = scene().CreateObject("B");
    auto* killer = a.AddComponent<Killer>();
    b.AddComponent<Recorder>()->logUpdates = true; // updates after the killer
    // Set before the first frame, so B is destroyed in the very pass that would have reached it
    // next, and its Update never runs.
    killer->victim = Ref<GameObject>(&b);
    engine->Frame(1.0f / 60);
    engine->Frame(1.0f / 60);
    EXPECT_EQ(std::count(events.begin(), events.end(), "B.Update"), 0);
    EXPECT_EQ(events.back(), "B.OnDestroy");
    EXPECT_EQ(scene().Find("B"), nullptr);
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndOthersRun) {
    test::LogCapture log;
    auto& a = scene().CreateObject("Broken");
    a.AddComponent<Thrower>();
    // B is created after Broken, so its Update comes after the one that throws.
    scene().CreateObject("B").AddComponent<Recorder>()->logUpdates = true;
    engine->Frame(1.0f / 60);
    ASSERT_EQ(log.Errors().size(), 1u);
    // The message is checked in two parts, and the text between them is left open.
    EXPECT_NE(log.Errors()[0].find("Update of"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("on 'Broken' failed: boom"), std::string::npos);
    EXPECT_NE(std::find(events.begin(), events.end(), "B.Update"), events.end());
}

TEST_F(LifecycleTest, RefReadsMissingOnceDestroyed) {
    auto& o = scene().CreateObject("A");
    auto* r = o.AddComponent<Recorder>();
    Ref<Recorder> byComponent(r);
    // A Ref to a derived class converts to a Ref to its base and still follows the same component.
    Ref<Component> asBase = byComponent;
    Ref<GameObject> copy;
    {
        Ref<GameObject> original(&o);
        // The copy has to work after the Ref it was taken from is gone.
        copy = original;
    }
    EXPECT_EQ(asBase.Get(), r);
    // Destroying the object takes its component along, so the Refs to the component become empty
    // too.
    DestroyImmediate(o);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(byComponent);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(byComponent, nullptr);
    EXPECT_FALSE(Ref<GameObject>());
    // IsDestroyed tells a Ref whose target has died from one that was never set; both read as
    // empty.
    EXPECT_FALSE(Ref<GameObject>().IsDestroyed());
}

TEST_F(LifecycleTest, FindsSeeActiveObjectsInCreationOrder) {
    auto& a = scene().CreateObject("A");
    auto& b = scene().CreateObject("B");
    auto& c = scene().CreateObject("C", &a.GetTransform());
    auto* ra = a.AddComponent<Recorder>();
    auto* rb = b.AddComponent<Recorder>();
    auto* rc = c.AddComponent<Recorder>();
    // C is a child of A but comes after B: the order is that of creation, not of a walk down the
    // tree, which would give A, C, B.
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{ra, rb, rc}));
    a.SetActive(false);
    // Switching A off hides its child C as well, from searches by type and by name.
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{rb}));
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(), rb);
    EXPECT_EQ(scene().Find("C"), nullptr);
    a.SetActive(true);
    // A path leads from parent to child, with a slash between the names.
    EXPECT_EQ(scene().Find("A/C"), &c);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveSwitchesOff) {
    auto& off = scene().CreateObject("Off");
    off.SetActive(false);
    auto& o = scene().CreateObject("O");
    o.AddComponent<Recorder>();
    events.clear();
    // The object's own switch is untouched; it goes off at once because its new parent is
    // inactive.
    o.GetTransform().SetParent(&off.GetTransform());
    EXPECT_EQ(events, (std::vector<std::string>{"O.OnDisable"}));
    // Off is now the parent of O, so this would close a loop in the tree, and SetParent throws
    // instead.
    EXPECT_THROW(off.GetTransform().SetParent(&o.GetTransform()), Error);
}

TEST_F(LifecycleTest, SceneLoadRunsOldSceneHooksAtFrameEnd) {
    scene().CreateObject("Old").AddComponent<Recorder>();
    engine->Frame(1.0f / 60);
    events.clear();
    // LoadScene just notes the request: the old scene keeps its name and objects until the end of
    // the next frame.
    engine->Scenes().LoadScene("Empty");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Untitled");
    engine->Frame(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"Old.OnDisable", "Old.OnDestroy"}));
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Empty");
    EXPECT_EQ(engine->Scenes().ActiveScenePath(), "scenes/Empty.json");
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

class Service : public Component {};

// Looks for the service when it wakes, as state users look for their machine.
class Seeker : public Component {
public:
    void Awake() override { found = GetGameObject().GetScene().FindObjectOfType<Service>(); }
    Service* found = nullptr;
};

TEST(SceneLoadOrder, EarlyRootsFindServicesOfLaterRootsWhenTheyWake) {
    RegisterPlatformTypes();
    TypeRegistry::Get().Component<Service>("Service");
    TypeRegistry::Get().Component<Seeker>("Seeker");
    auto engine = test::MakeEngine();
    Scene& s = engine->ActiveScene();
    // While activation is suspended, AddComponent runs no Awake. Without this, the seeker would
    // wake inside its own AddComponent, before the service exists, and find null.
    s.SuspendActivation();
    auto* seeker = s.CreateObject("User").AddComponent<Seeker>();
    auto* service = s.CreateObject("Machine").AddComponent<Service>();
    // Both components exist by now, so the seeker's Awake finds the service although its object
    // was created later.
    s.ResumeActivation();
    EXPECT_EQ(seeker->found, service);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

// The test parameter; each value stands for one of PassProbe's three frame hooks.
enum class Pass { Fixed, Update, Late };

// Notes its label for the one pass under test; the actor variant runs `act` in that pass instead,
// once, so that a pass can switch, destroy and add components while it walks them.
class PassProbe : public Component {
public:
    void FixedUpdate() override { Hit(Pass::Fixed); }
    void Update() override { Hit(Pass::Update); }
    void LateUpdate() override { Hit(Pass::Late); }
    std::vector<std::string>* log = nullptr;
    std::string label;
    Pass pass = Pass::Update;
    std::function<void()> act;

private:
    void Hit(Pass p) {
        // The other two passes are ignored, so one expected list serves whichever pass is under
        // test.
        if (p != pass) return;
        log->push_back(label);
        // The action is taken out of the member before it is called, so it cannot run a second
        // time. The label is already logged, so the actor comes before whatever its action causes.
        if (act) std::exchange(act, nullptr)();
    }
};

// Runs each test once for each frame pass. Probe adds a labelled component tied to the pass under
// test, and Frame returns the labels that one frame produced.
class PassOrderTest : public ::testing::TestWithParam<Pass> {
protected:
    void SetUp() override { engine = test::MakeEngine(); }
    Scene& scene() { return engine->ActiveScene(); }
    PassProbe* Probe(GameObject& o, std::string label) {
        auto* p = o.AddComponent<PassProbe>();
        // These fields are filled in after AddComponent returns. That is early enough even in the
        // middle of a pass, because a new component waits for a later one.
        p->log = &log;
        p->label = std::move(label);
        p->pass = GetParam();
        return p;
    }
    PassProbe* Probe(const char* name) { return Probe(scene().CreateObject(name), name); }
    std::vector<std::string> Frame() {
        log.clear();
        // The frame is exactly one fixed step long, so the fixed pass also runs once and logs each
        // probe at most once.
        engine->Frame(0.02f); // one fixed step
        return log;
    }
    std::vector<std::string> log;
    std::unique_ptr<Engine> engine;
};

// A pass visits, in the order components were added, those that are on and started when the walk
// reaches them: switches made earlier in the pass count for components further on, components
// added during the pass wait for the next one.
TEST_P(PassOrderTest, SwitchesDuringAPassCountForComponentsNotYetReached) {
    PassProbe* early = Probe("Early");
    PassProbe* actor = Probe("Actor");
    PassProbe* enabled = Probe("Enabled");
    PassProbe* deactivated = Probe("Deactivated");
    PassProbe* destroyedNow = Probe("DestroyedNow");
    PassProbe* destroyedLater = Probe("DestroyedLater");
    PassProbe* reactivated = Probe("Reactivated");
    PassProbe* flicked = Probe("Flicked");
    PassProbe* last = Probe("Last");
    Frame(); // everything starts
    early->SetEnabled(false);
    enabled->SetEnabled(false);
    reactivated->GetGameObject().SetActive(false);
    Ref<GameObject> destroyedNowObject(&destroyedNow->GetGameObject());
    Ref<GameObject> destroyedLaterObject(&destroyedLater->GetGameObject());
    // The actor is second in the order: Early has been passed when this runs, and the other probes
    // still lie ahead.
    actor->act = [&] {
        enabled->SetEnabled(true);
        deactivated->GetGameObject().SetActive(false);
        DestroyImmediate(destroyedNow->GetGameObject());
        Destroy(destroyedLater->GetGameObject());
        reactivated->GetGameObject().SetActive(true);
        flicked->GetGameObject().SetActive(false);
        flicked->GetGameObject().SetActive(true);
        Probe(actor->GetGameObject(), "AddedToActor");
        Probe("Created");
    };
    // Early lies behind the walk by now, so it is missing from this frame and comes first in the
    // next.
    last->act = [&] { early->SetEnabled(true); };
    // Deactivated and DestroyedNow are gone when the walk reaches them. DestroyedLater is just
    // marked and still runs until the frame ends. Flicked, switched off and on again, keeps its
    // place and is called once.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Actor", "Enabled", "DestroyedLater", "Reactivated", "Flicked",
                                                 "Last"}));
    EXPECT_FALSE(destroyedNowObject);
    EXPECT_FALSE(destroyedLaterObject);
    // Added components follow every older one, whatever object they sit on.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Early", "Actor", "Enabled", "Reactivated", "Flicked", "Last",
                                                 "AddedToActor", "Created"}));
}

// A component switched on during a pass before it ever started is skipped until its Start has run.
TEST_P(PassOrderTest, ComponentsWaitForTheirStart) {
    PassProbe* actor = Probe("Actor");
    auto& sleeper = scene().CreateObject("Sleeper");
    sleeper.SetActive(false);
    Probe(sleeper, "Sleeper");
    Frame();
    // The sleeper wakes in the middle of the pass, after this frame's Starts, so it is on but not
    // started when the walk reaches it. The next frame starts it and then calls it.
    actor->act = [&] { sleeper.SetActive(true); };
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Actor"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Actor", "Sleeper"}));
}

INSTANTIATE_TEST_SUITE_P(Passes, PassOrderTest, ::testing::Values(Pass::Fixed, Pass::Update, Pass::Late));

} // namespace
} // namespace vesk

namespace vesk {
namespace {

// Set by HookPassTest for the classes below, which note just their frame hooks.
std::vector<std::string>* g_calls = nullptr;
void Called(const Component& c, const char* hook) { g_calls->push_back(c.Name() + "." + hook); }

class LateOnly : public Component {
public:
    void LateUpdate() override { Called(*this, "LateUpdate"); }
};
class FixedAndUpdate : public Component {
public:
    void FixedUpdate() override { Called(*this, "FixedUpdate"); }
    void Update() override { Called(*this, "Update"); }
};
// Declares no hook of its own: it gets LateUpdate from the class it derives from.
class DerivedLate : public LateOnly {};
// A hook the check cannot name from outside the class still counts as overridden.
class PrivateUpdate : public Component {
    void Update() override { Called(*this, "Update"); }
};
// Overrides nothing, so its mask is 0 and no pass has a hook of its own to call.
class Bare : public Component {};

// Joins one bit for each listed pass into a mask. It is constexpr so that the checks below can use
// it while compiling.
constexpr FrameHooks Bits(std::initializer_list<FramePass> passes) {
    FrameHooks hooks = 0;
    for (FramePass p : passes) hooks |= FrameHookBit(p);
    return hooks;
}
// These run at compile time, so a wrong mask stops the build. DerivedLate must report the hook it
// inherits, and PrivateUpdate the one that cannot be named from outside.
static_assert(FrameHooksOf<Bare>() == 0);
static_assert(FrameHooksOf<LateOnly>() == Bits({FramePass::LateUpdate}));
static_assert(FrameHooksOf<DerivedLate>() == Bits({FramePass::LateUpdate}));
static_assert(FrameHooksOf<FixedAndUpdate>() == Bits({FramePass::FixedUpdate, FramePass::Update}));
static_assert(FrameHooksOf<PrivateUpdate>() == Bits({FramePass::Update}));

// How a component comes to be on an object: each must leave the passes calling what its class overrides.
enum class Made { Template, Registry, Copy, HandBuiltType };

// Puts the same classes on objects in four different ways and checks that the passes call the same
// hooks each time.
class HookPassTest : public ::testing::TestWithParam<Made> {
protected:
    void SetUp() override {
        g_calls = &calls;
        RegisterPlatformTypes();
        TypeRegistry& types = TypeRegistry::Get();
        // The Registry case dereferences what Find returns for these types, so they must be
        // registered before Add is used.
        types.Component<LateOnly>("HookPassLateOnly");
        types.Component<FixedAndUpdate>("HookPassFixedAndUpdate");
        types.Component<DerivedLate>("HookPassDerivedLate");
        types.Component<PrivateUpdate>("HookPassPrivateUpdate");
        types.Component<Bare>("HookPassBare");
        engine = test::MakeEngine();
    }
    // The engine outlives this line and goes with the fixture's members. That works because the
    // classes here note frame hooks alone; a note from OnDestroy would go through a null pointer.
    void TearDown() override { g_calls = nullptr; }
    Scene& scene() { return engine->ActiveScene(); }

    template <class T>
    void Add(const char* name) {
        GameObject& o = scene().CreateObject(name);
        switch (GetParam()) {
        case Made::Template: o.AddComponent<T>(); break;
        case Made::Registry: o.AddComponent(*TypeRegistry::Get().Find<T>()); break;
        case Made::Copy: {
            // The source is switched off before it gets its component, so it never wakes. It is
            // destroyed after the copy is made, so just the copy can log, under the same name.
            o.SetActive(false);
            o.AddComponent<T>();
            GameObject& copy = scene().Instantiate(o);
            DestroyImmediate(o);
            copy.SetActive(true);
            break;
        }
        case Made::HandBuiltType: {
            // A type entry the registry did not build knows nothing of the class's hooks.
            auto& type = handBuilt.emplace_back(std::make_unique<ComponentType>());
            type->name = name;
            type->kind = RecordKind::Component;
            type->cppType = typeid(T);
            // The factory returns a pointer to the base class, so the type entry itself says
            // nothing about which hooks T overrides.
            type->createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
            o.AddComponent(*type);
            break;
        }
        }
    }

    std::vector<std::string> calls;
    // Holds each entry through a pointer, so its address stays the same while the vector grows. It
    // is declared before the engine, so the entries outlive the components made from them.
    std::vector<std::unique_ptr<ComponentType>> handBuilt;
    std::unique_ptr<Engine> engine;
};

TEST_P(HookPassTest, EachPassCallsTheHooksAClassOverrides) {
    Add<LateOnly>("Late");
    Add<FixedAndUpdate>("Both");
    Add<DerivedLate>("Derived");
    Add<PrivateUpdate>("Private");
    Add<Bare>("Bare");
    engine->Frame(0.02f); // every Start
    calls.clear();
    engine->Frame(0.02f); // one fixed step
    // Calls are grouped by pass and, within a pass, follow the order of adding: Both before
    // Private in Update, Late before Derived in LateUpdate. Late was added first of all, yet it
    // comes after each Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"Both.FixedUpdate", "Both.Update", "Private.Update", "Late.LateUpdate",
                                               "Derived.LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(Made, HookPassTest,
                         ::testing::Values(Made::Template, Made::Registry, Made::Copy, Made::HandBuiltType));

} // namespace
} // namespace vesk
