/*
 * Exercises the gameplay helpers on a real engine: component lookups, null guards, switching
 * objects on and off, delayed calls, waits, easing and layers. Lookups and activation take a flag
 * that decides whether something missing is tolerated or raises an error. Delayed calls follow
 * real time while the routine wait follows scaled game time, so the timing tests change the time
 * scale and run frames to just before and just after the due moment. Errors inside delayed calls
 * do not reach the test and are read from a log capture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/TypeName.h"
#include "platform/engine/Engine.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/GameplaySugar.h"

namespace vesk {
namespace {

// Empty component types. Probe is mostly the type searched for; Other mostly serves as the
// searcher or as the type that is absent.
struct Probe : Component {};
struct Other : Component {};

// Counts its switch-on and switch-off hooks.
struct Switches : Component {
    // Null until a test sets it after AddComponent, so an enable during the adding is not
    // recorded.
    std::vector<std::string>* log = nullptr;
    void OnEnable() override {
        if (log) log->push_back("on");
    }
    void OnDisable() override {
        if (log) log->push_back("off");
    }
};

using G = GameplaySugar;

class GameplaySugarTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
    }
    // Without a parent the object is created at the root of the scene.
    GameObject& New(const std::string& name, GameObject* parent = nullptr) {
        return engine->ActiveScene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    // The argument is a moment on the engine's clock, not a duration. Frames of 1/60 s can
    // overshoot it: 0.98 is reached after 59 frames, at about 0.983. The 1e-9 keeps rounding error
    // from adding one more frame.
    void RunUntilReal(double seconds) {
        while (engine->GetTime().RealTime() < seconds - 1e-9) engine->Frame(1.0f / 60);
    }
    std::vector<std::string> hooks; // outlives the engine, whose teardown still runs hooks
    std::unique_ptr<Engine> engine;
};

TEST_F(GameplaySugarTest, FindReturnsTheFirstActiveTFromAnySearcherAndSkipsInactiveOnes) {
    // Created first, so a search that did not skip inactive objects would return this probe
    // instead of A's.
    GameObject& hidden = New("Hidden");
    hidden.AddComponent<Probe>();
    hidden.SetActive(false);
    GameObject& a = New("A");
    auto* first = a.AddComponent<Probe>();
    auto* second = New("B").AddComponent<Probe>();
    auto* searcher = New("Searcher").AddComponent<Other>();

    // The argument only starts the search: A, which has a probe, and Searcher, which has none, get
    // the same answer.
    EXPECT_EQ(G::Find<Probe>(a), first);
    EXPECT_EQ(G::Find<Probe>(searcher), first) << "component argument";
    EXPECT_EQ(G::Find<Probe>(Ref<Other>(searcher)), first) << "handle argument";
    EXPECT_EQ(G::Finds<Probe>(*searcher), (std::vector<Probe*>{first, second}));

    a.SetActive(false);
    EXPECT_EQ(G::Find<Probe>(searcher), second);
}

TEST_F(GameplaySugarTest, LookupsSearchTheirPartOfTheTreeAndRaiseOnlyForMissingSingulars) {
    GameObject& root = New("Root");
    GameObject& child = New("Child", &root);
    auto* onRoot = root.AddComponent<Probe>();
    auto* onChild = child.AddComponent<Probe>();

    EXPECT_EQ(G::Get<Probe>(child), onChild);
    // Both plural forms include the starting object and list it first; from there one goes down
    // the tree and the other goes up.
    EXPECT_EQ(G::ChildrenGets<Probe>(root), (std::vector<Probe*>{onRoot, onChild}));
    EXPECT_EQ(G::ParentGets<Probe>(&child), (std::vector<Probe*>{onChild, onRoot}));
    // By default a missing single result is just null. Passing false, as below, makes it an error
    // for singular lookups but not for plural ones.
    EXPECT_EQ(G::ChildrenGet<Other>(root), nullptr);

    EXPECT_TRUE(G::Gets<Other>(child, false).empty()) << "an empty array is no error";
    EXPECT_TRUE(G::Finds<Other>(child, false).empty());
    try {
        // The search starts from a component, yet the error names the object it sits on, Child.
        G::ParentGet<Other>(onChild, false);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Single NOT found " + TypeName<Other>() + " for Child!");
    }
    // A null searcher is an error even when a missing result would be tolerated.
    EXPECT_THROW(G::Get<Probe>(static_cast<GameObject*>(nullptr)), MissingArgumentError);
}

TEST_F(GameplaySugarTest, PluralLookupsWithActionVisitEachResultInOrderAndReturnThem) {
    GameObject& root = New("Root");
    auto* a = root.AddComponent<Probe>();
    auto* b = New("Child", &root).AddComponent<Probe>();
    std::vector<Probe*> seen;
    const auto found = G::ChildrenGets<Probe>(root, [&](Probe* p) { seen.push_back(p); });
    EXPECT_EQ(found, (std::vector<Probe*>{a, b}));
    EXPECT_EQ(seen, found);
    seen.clear();
    // The scene's probes all lie under Root, so the scene-wide search yields the same list in the
    // same order.
    G::Finds<Probe>(root, [&](Probe* p) { seen.push_back(p); });
    EXPECT_EQ(seen, found);
}

TEST_F(GameplaySugarTest, ParentGetRecursiveClimbsThroughInactiveAncestors) {
    GameObject& top = New("Top");
    GameObject& middle = New("Middle", &top);
    GameObject& leaf = New("Leaf", &middle);
    auto* probe = top.AddComponent<Probe>();
    // Switching Top off makes Middle and Leaf inactive in the hierarchy too. The plain lookup
    // therefore finds nothing, while the recursive one ignores activity and reaches Top.
    top.SetActive(false);
    EXPECT_EQ(G::ParentGetRecursive<Probe>(leaf.GetTransform()), probe);
    EXPECT_EQ(G::ParentGet<Probe>(leaf), nullptr) << "the plain parent lookup skips inactive objects";
    EXPECT_EQ(G::ParentGetRecursive<Other>(leaf.GetTransform()), nullptr);
}

TEST_F(GameplaySugarTest, TypeTestsAndGuardsCallTheirActionOnlyWhenTheyShould) {
    GameObject& holder = New("Holder");
    auto* probe = holder.AddComponent<Probe>();
    auto* other = holder.AddComponent<Other>();
    GameObject& bare = New("Bare");

    EXPECT_TRUE(G::Is<Probe>(holder));
    EXPECT_TRUE(G::Is<Probe>(other)) << "the component's own object";
    EXPECT_FALSE(G::Is<Probe>(bare));
    // A null object simply fails the type test, whereas Get raises an error for it.
    EXPECT_FALSE(G::Is<Probe>(static_cast<GameObject*>(nullptr)));

    // Two of the six calls below deliver the probe: IfCanGet through other, which shares its
    // object, and IfCanFind from bare, which searches the whole scene.
    std::vector<Probe*> got;
    auto keep = [&](Probe* p) { got.push_back(p); };
    G::IfCanGet<Probe>(other, keep);
    G::IfCanGet<Probe>(bare, keep);
    G::IfCanGet<Probe>(static_cast<Component*>(nullptr), keep);
    G::IfCanChildrenGet<Probe>(bare, keep);
    G::IfCanFind<Probe>(bare, keep);
    G::IfCanGet<Probe>(holder, std::function<void(Probe*)>{}); // a missing action does nothing
    EXPECT_EQ(got, (std::vector<Probe*>{probe, probe}));

    std::vector<std::string> calls;
    Probe* missing = nullptr;
    // The action runs with the null pointer itself as its argument, so it must not dereference it.
    G::IfNull(missing, [&](Probe* p) { calls.push_back(p ? "null:present" : "null:missing"); });
    G::IfNull(probe, [&](Probe*) { calls.push_back("null:wrong"); });
    G::IfNotNull(probe, [&](Probe* p) { calls.push_back(p == probe ? "notnull:present" : "notnull:wrong"); });
    G::IfNotNull(missing, [&](Probe*) { calls.push_back("notnull:wrong"); });
    // Calling an empty std::function throws std::bad_function_call, so the guard has to check the
    // action before using it.
    G::IfNotNull(probe, std::function<void(Probe*)>{});
    EXPECT_EQ(calls, (std::vector<std::string>{"null:missing", "notnull:present"}));
}

TEST_F(GameplaySugarTest, NotNullAndImportantLogTheClassAndOwnerAndNeverRaise) {
    GameObject& owner = New("Owner");
    auto* ownerScript = owner.AddComponent<Other>();
    auto* probe = owner.AddComponent<Probe>();
    Probe* missing = nullptr;
    test::LogCapture log;

    // A present value is handed straight back and nothing is logged.
    EXPECT_EQ(G::NotNull(probe, owner), probe);
    EXPECT_EQ(G::Important(probe), probe);
    EXPECT_TRUE(log.Lines().empty());

    // Each of these four calls returns null and logs one line. The owner may be an object or a
    // component; with no owner, or a null one, the text leaves out the name.
    EXPECT_EQ(G::NotNull(missing, owner), nullptr);
    EXPECT_EQ(G::Important(missing, ownerScript), nullptr);
    EXPECT_EQ(G::NotNull(missing), nullptr);
    EXPECT_EQ(G::Important(Ref<Probe>(), static_cast<GameObject*>(nullptr)), nullptr);
    const std::string type = TypeName<Probe>();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{type + " not found for Owner!", type + " not found for Owner!",
                                                      type + " not found!", type + " not found!"}));
}

TEST_F(GameplaySugarTest, ActivationToleratesMissingObjectsUnlessTold) {
    GameObject& o = New("O");
    G::Off(&o);
    EXPECT_FALSE(o.ActiveSelf());
    G::On(&o.GetTransform());
    EXPECT_TRUE(o.ActiveSelf());
    G::SwitchActivity(&o);
    EXPECT_FALSE(o.ActiveSelf());
    G::SwitchActivity(&o);
    EXPECT_TRUE(o.ActiveSelf());

    // Null is tolerated by default, for objects and transforms alike.
    EXPECT_NO_THROW(G::On(static_cast<GameObject*>(nullptr)));
    EXPECT_NO_THROW(G::Off(static_cast<Transform*>(nullptr)));
    EXPECT_FALSE(G::IsObjectValid(nullptr, true));
    try {
        // With false the same call raises an error that carries the name of the offending
        // argument.
        G::Off(static_cast<GameObject*>(nullptr), false);
        FAIL() << "no error";
    } catch (const MissingArgumentError& e) {
        EXPECT_EQ(e.Argument(), "gameObject");
    }
    EXPECT_THROW(G::SwitchActivity(nullptr, false), MissingArgumentError);
    EXPECT_THROW(G::Reactivate(nullptr, false), MissingArgumentError);
    EXPECT_THROW(G::On(nullptr, 1.0f, false), MissingArgumentError) << "a delayed call checks at once too";
    // The refused delayed call raised its error before scheduling anything, so no tween is left
    // running.
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0);
}

TEST_F(GameplaySugarTest, DelayedActivationRunsOnRealTimeAndIgnoresTheTimeScale) {
    GameObject& off = New("Off");
    GameObject& on = New("On");
    on.SetActive(false);
    engine->GetTime().SetTimeScale(0.5f);
    G::Off(&off, 1); // a whole number of seconds picks the delay form
    G::On(&on, 1.0f);
    // The calls are due at 1 s. This stops at frame 59 (0.983 s), and the next run stops at frame
    // 62 (1.033 s).
    RunUntilReal(0.98);
    EXPECT_TRUE(off.ActiveSelf());
    EXPECT_FALSE(on.ActiveSelf());
    RunUntilReal(1.02);
    EXPECT_FALSE(off.ActiveSelf()) << "after 1 real second, only 0.5 s of game time";
    EXPECT_TRUE(on.ActiveSelf());
}

TEST_F(GameplaySugarTest, DelayedOffOnAnObjectDestroyedMeanwhileDoesNothingOrReportsWhenRequired) {
    GameObject& tolerant = New("Tolerant");
    GameObject& strict = New("Strict");
    // Tolerance is the default here; the next call passes false and so requires the object to
    // exist when the delay ends.
    G::Off(&tolerant, 2);
    G::Off(&strict, 2, false);
    RunUntilReal(1.0);
    // Both objects go at 1 s, halfway through the delay of 2 s.
    Destroy(tolerant);
    Destroy(strict);
    test::LogCapture log;
    RunUntilReal(2.1);
    // The strict call raises its error when it fires, and the error is caught and logged so that
    // frames go on. The tolerant call leaves no trace.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"delayed call failed: Value cannot be null. (Parameter 'gameObject')"}));
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0);
}

TEST_F(GameplaySugarTest, ReactivateRunsBothHooksAtOnceOrTheEnableAfterARealDelay) {
    GameObject& o = New("O");
    o.AddComponent<Switches>()->log = &hooks;
    G::Reactivate(&o);
    EXPECT_EQ(hooks, (std::vector<std::string>{"off", "on"}));
    EXPECT_TRUE(o.ActiveSelf());

    hooks.clear();
    // Game time stands still from here, so only a timer on real time can bring the object back.
    engine->GetTime().SetTimeScale(0.0f);
    G::Reactivate(&o, 0.5f);
    // The switch-off happens at once; only the switch-on waits for the delay.
    EXPECT_EQ(hooks, (std::vector<std::string>{"off"}));
    RunUntilReal(0.52);
    EXPECT_EQ(hooks, (std::vector<std::string>{"off", "on"})) << "a time scale of 0 does not hold it";
}

TEST_F(GameplaySugarTest, DeattachOnKeepsTheWorldPlacementAndActivates) {
    GameObject& parent = New("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& child = New("Child", &parent);
    child.GetTransform().SetLocalPosition({1, 2, 3});
    child.SetActive(false);
    G::DeattachOn(&child.GetTransform());
    EXPECT_EQ(child.GetTransform().Parent(), nullptr);
    // Local (1, 2, 3) under a parent at x = 10 is (11, 2, 3) in the world. Detaching without
    // converting the position would move the child to (1, 2, 3).
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(11, 2, 3));
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_NO_THROW(G::DeattachOn(static_cast<GameObject*>(nullptr)));
}

TEST_F(GameplaySugarTest, OnAllAndOffAllTakeObjectsTransformsAndHandlesSkippingMissingOnes) {
    GameObject& a = New("A");
    GameObject& b = New("B");
    GameObject& c = New("C");
    // The null sits in the middle so that b shows the loop going on past it.
    G::OffAll(std::vector<GameObject*>{&a, nullptr, &b});
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_TRUE(c.ActiveSelf());
    G::OnAll(std::vector<Transform*>{&a.GetTransform(), nullptr});
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    G::OffAll(std::vector<Ref<GameObject>>{Ref<GameObject>(&c), Ref<GameObject>()});
    EXPECT_FALSE(c.ActiveSelf());
}

TEST_F(GameplaySugarTest, AfterCallRunsOnceOnRealTimeAndSurvivesMissingOrFailingActions) {
    int calls = 0;
    engine->GetTime().SetTimeScale(0.25f);
    G::AfterCall(engine->Services(), 0.5f, [&] { ++calls; });
    G::AfterCall(engine->Services(), 0.5f, nullptr);
    // Due at the same moment as the counting call, which must still run. The exception ends up as
    // a log line instead of leaving the frame.
    G::AfterCall(engine->Services(), 0.5f, [] { throw Error("boom"); });
    test::LogCapture log;
    RunUntilReal(0.48);
    EXPECT_EQ(calls, 0);
    RunUntilReal(0.52);
    EXPECT_EQ(calls, 1);
    // Running well past the due time shows that the call does not repeat.
    RunUntilReal(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"delayed call failed: boom"}));
}

// Stores the real time at which the wait ends. The parameters are references kept across the
// suspension, so the caller must keep both objects alive until the routine has finished.
Routine WaitThenMark(double& at, Engine& engine) {
    co_await G::Seconds(1.0f);
    at = engine.GetTime().RealTime();
}

TEST_F(GameplaySugarTest, SecondsWaitsScaledGameTime) {
    double at = -1;
    engine->GetTime().SetTimeScale(0.5f);
    RunTask(engine->ActiveScene(), WaitThenMark(at, *engine));
    RunUntilReal(1.9);
    EXPECT_LT(at, 0) << "1 s of game time takes 2 s at half speed";
    RunUntilReal(2.1);
    EXPECT_NEAR(at, 2.0, 0.02);
}

TEST_F(GameplaySugarTest, SineEaseGivesInOutSine) {
    float value = -1;
    // A quarter of the way through, in-out sine gives (1 - cos(45°)) / 2, about 0.146, which is
    // far enough from 0.4375 to tell the two eases apart.
    Tween t = G::SineEase(engine->Tweens().Value(0, 1, 1, [&](float v) { value = v; }));
    EXPECT_TRUE(t.IsActive());
    engine->Frame(0.25f);
    EXPECT_NEAR(value, (1 - std::cos(3.14159265f * 0.25f)) / 2, 1e-4f) << "0.146, not the default ease's 0.4375";
}

TEST_F(GameplaySugarTest, ToLayerIsTheHighestSetBitOrMinusOne) {
    struct Case {
        uint32_t mask;
        int layer;
    };
    // With bits 3 and 5 set the higher one wins. Bit 31 does not count as a layer: alone, or with
    // all the lower bits set, it gives -1.
    for (const Case& c : {Case{1u << 5, 5}, Case{(1u << 3) | (1u << 5), 5}, Case{0, -1}, Case{1u, 0},
                          Case{1u << 30, 30}, Case{1u << 31, -1}, Case{0xffffffffu, -1}})
        EXPECT_EQ(G::ToLayer(LayerMask(c.mask)), c.layer) << std::hex << c.mask;
}

TEST_F(GameplaySugarTest, SetLayerRecursivelyReachesEveryDescendant) {
    GameObject& root = New("Root");
    GameObject& child = New("Child", &root);
    GameObject& grandchild = New("Grandchild", &child);
    GameObject& sibling = New("Sibling");
    G::SetLayerRecursively(&root, 7);
    EXPECT_EQ(root.Layer(), 7);
    EXPECT_EQ(child.Layer(), 7);
    EXPECT_EQ(grandchild.Layer(), 7);
    EXPECT_EQ(sibling.Layer(), 0);
    EXPECT_NO_THROW(G::SetLayerRecursively(nullptr, 3));
    // 32 is refused, and the grandchild still has 7 afterwards.
    EXPECT_THROW(G::SetLayerRecursively(&root, 32), Error);
    EXPECT_EQ(grandchild.Layer(), 7) << "a bad layer changes nothing";
}

} // namespace
} // namespace vesk
