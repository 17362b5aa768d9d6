/*
 * Runs a gatherer through its whole work cycle in small scenes written as JSON, then in the
 * shipped sample. Load writes the pile prefab and the scene, and the tests advance game time with
 * RunFor until the state machine reaches a given state or a limit passes. Results are read from
 * the unit counts on the gatherer, the nodes and the stockpile, which must add up after each trip.
 * The tests share the gatherer pointer, so Load has to come before In or any other use of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/Beast.h"
#include "ai/EnemyDetector.h"
#include "ai/GatherableResource.h"
#include "ai/Gatherer.h"
#include "ai/GathererStates.h"
#include "ai/StockPile.h"
#include "platform/data/LoadError.h"
#include "platform/engine/SceneManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "ride/RidePhysics.h"
#include "tests/ai/AIFixture.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

// A 20 m square of walkable ground with its navigation mesh, a wood dropper making piles from
// prefabs/Pile.json, a stockpile at (-6, 0, 0) and a gatherer at the origin; trees, a beast and
// more are added by each test in `extra` objects.
std::string Ground(const std::string& extra) {
    // The objects array is left open after the gatherer and closed behind `extra`, so `extra` must
    // be empty or begin with a comma. The speed of 3.5 and the trigger radius of 3 are relied on
    // by the flee test.
    return R"({"objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [20, 1, 20]}]},
      {"name": "Navigation", "components": [{"type": "NavMeshSurface", "cellSize": 0.2}]},
      {"name": "Dropper", "components": [{"type": "WoodDropper", "_prefab": {"asset": "prefabs/Pile.json", "component": "GatherableResource"}}]},
      {"name": "Stockpile", "transform": {"position": [-6, 0, 0]}, "components": [{"type": "StockPile"}]},
      {"name": "Gatherer", "components": [
        {"type": "NavMeshAgent", "speed": 3.5, "acceleration": 20, "radius": 0.4, "height": 1.6},
        {"type": "SphereCollider", "isTrigger": true, "radius": 3},
        {"type": "Gatherer"}]})" +
           extra + "]}";
}

class GathererTest : public test::AIFixture {
protected:
    // The asset folder has to be chosen before anything is written, and the prefab has to be in
    // place before the scene whose dropper names it is loaded.
    void Load(const std::string& extra) {
        UseAssetFolder();
        WithPhysics();
        Write("prefabs/Pile.json", R"({"name": "Pile", "components": [{"type": "GatherableResource", "_totalAvailable": 20}]})");
        LoadScene("Fixture", Ground(extra));
        gatherer = scene().FindObjectOfType<Gatherer>();
        ASSERT_NE(gatherer, nullptr);
    }
    // The current state is looked up on each call, so this works as a RunFor condition. With no
    // current state the cast gives null and the answer is false.
    template <class S>
    bool In() const { return dynamic_cast<S*>(gatherer->Machine()->CurrentState()) != nullptr; }
    // Searches root objects only and returns the first match. A missing name throws, which fails
    // the test instead of handing back a null reference.
    GameObject& Named(const std::string& name) {
        for (GameObject* go : scene().RootObjects())
            if (go->Name() == name) return *go;
        throw std::runtime_error("no object " + name);
    }

    // Owned by the scene; null until Load has found it.
    Gatherer* gatherer = nullptr;
};

TEST_F(GathererTest, HarvestsANodeAndDeliversTheLoadToTheStockpile) {
    Load(R"(, {"name": "Tree", "transform": {"position": [5, 0, 0]}, "components": [{"type": "GatherableResource", "_totalAvailable": 40}]})");
    const StockPile& pile = *scene().FindObjectOfType<StockPile>();
    EXPECT_EQ(pile.Gathered(), 1); // a pile starts from one unit
    ASSERT_TRUE(RunFor(15, [&] { return In<ReturnToStockpile>(); }));
    // The tree holds 40, so the gatherer turned back because its load was full at 20, not because
    // the node ran out.
    EXPECT_EQ(gatherer->Gathered(), 20);
    ASSERT_TRUE(RunFor(15, [&] { return In<SearchForResource>(); }));
    EXPECT_EQ(gatherer->Gathered(), 0);
    // The one starting unit plus the load of 20.
    EXPECT_EQ(pile.Gathered(), 21);
    const GatherableResource& tree = *scene().FindObjectOfType<GatherableResource>();
    EXPECT_EQ(tree.Available(), 20);
    // The node shrinks with what is left: 20 of 40 units gives a scale of 0.5.
    EXPECT_FLOAT_EQ(tree.GetTransform().LocalScale().x, 0.5f);
}

TEST_F(GathererTest, SearchChoosesAtRandomAmongTheNearestNodesWithUnitsLeft) {
    Load(R"(, {"name": "Near", "transform": {"position": [1, 0, 0]}, "components": [{"type": "GatherableResource"}]},
              {"name": "Middle", "transform": {"position": [3, 0, 0]}, "components": [{"type": "GatherableResource"}]},
              {"name": "Far", "transform": {"position": [0, 0, 4]}, "components": [{"type": "GatherableResource"}]})");
    GatherableResource* near = Named("Near").GetComponent<GatherableResource>();
    near->SetAvailable(0); // depleted but still standing
    // This state is built outside the gatherer's machine and ticked directly. No frames run, so
    // nothing but the search changes the target.
    SearchForResource search(*gatherer);
    std::set<std::string> chosen;
    // With an even choice between two nodes, 40 draws would miss one of them about twice in 10^12
    // runs.
    for (int i = 0; i < 40; ++i) {
        search.Tick();
        ASSERT_NE(gatherer->Target(), nullptr);
        chosen.insert(gatherer->Target()->Name());
    }
    // Comparing whole sets checks two things: both stocked nodes turn up, and the nearer but empty
    // one does not.
    EXPECT_EQ(chosen, (std::set<std::string>{"Middle", "Far"}));
    for (GatherableResource* node : scene().FindObjectsOfType<GatherableResource>()) node->SetAvailable(0);
    // The gatherer still holds a target from the loop, so a search that finds nothing has to clear
    // it.
    search.Tick();
    EXPECT_EQ(gatherer->Target(), nullptr);
    EXPECT_TRUE(search.FoundNone());
}

TEST_F(GathererTest, BlockedWalkIsGivenUpAfterASecondStandingStill) {
    // The node stands inside a walled pen: the agent walks as near as it can, then stands.
    Load(R"(, {"name": "Tree", "transform": {"position": [6, 0, 0]}, "components": [{"type": "GatherableResource"}]},
              {"name": "Pen", "transform": {"position": [6, 1, 0]}, "components": [{"type": "BoxCollider", "size": [3, 2, 3]}]})");
    ASSERT_TRUE(RunFor(1, [&] { return In<MoveToSelectedResource>(); }));
    // In has just confirmed the type, so the static cast holds. The reference is read again after
    // the machine has moved on, which needs the machine to keep its state objects alive.
    auto& move = static_cast<MoveToSelectedResource&>(*gatherer->Machine()->CurrentState());
    // The pen covers x from 4.5 to 7.5, which leaves the node 1.5 m behind its nearest wall.
    ASSERT_TRUE(RunFor(10, [&] { return !In<MoveToSelectedResource>(); }));
    EXPECT_TRUE(In<SearchForResource>());
    EXPECT_GT(move.TimeStuck, 1.0f);
}

TEST_F(GathererTest, BeastInRangeMakesItDropItsLoadAndFleeUntilTheBeastIsGone) {
    Load(R"(, {"name": "Tree", "transform": {"position": [5, 0, 0]}, "components": [{"type": "GatherableResource", "_totalAvailable": 40}]},
              {"name": "Beast", "transform": {"position": [0, 0, -30]}, "components": [
                {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                {"type": "Beast", "_huntRadius": 0}]})");
    // Seven units is a part load, which catches the gatherer in the middle of harvesting with
    // something to drop. Until now the beast waits at z -30, well off the ground that ends at z
    // -10.
    ASSERT_TRUE(RunFor(15, [&] { return gatherer->Gathered() == 7; }));
    // Saved before the beast arrives, because the gatherer starts running as soon as it notices
    // it.
    const glm::vec3 dropAt = gatherer->GetTransform().Position();
    GameObject& beast = Named("Beast");
    // A distance of 1.5 m is well inside the gatherer's trigger sphere of radius 3.
    beast.GetTransform().SetPosition(dropAt + glm::vec3(1.5f, 0, 0));
    ASSERT_TRUE(RunFor(0.2, [&] { return In<Flee>(); }));
    EXPECT_EQ(gatherer->Gathered(), 0);
    std::vector<const GatherableResource*> piles;
    // The tree is a GatherableResource too, so it is left out by name; what remains was dropped.
    for (const GatherableResource* node : scene().FindObjectsOfType<GatherableResource>())
        if (node->Name() != "Tree") piles.push_back(node);
    ASSERT_EQ(piles.size(), 1u);
    EXPECT_EQ(piles[0]->Available(), 7);
    EXPECT_LT(glm::distance(piles[0]->GetTransform().Position(), dropAt), 0.2f);
    EXPECT_FLOAT_EQ(gatherer->Agent()->speed, Flee::FLEE_SPEED);
    // The beast leaves at once; the gatherer runs on and goes back to work 3 s later.
    const glm::vec3 beastWasAt = beast.GetTransform().Position();
    beast.GetTransform().SetPosition({0, 0, -30});
    const double left = Now();
    ASSERT_TRUE(RunFor(4, [&] { return !In<Flee>(); }));
    // Flight lasts for the forget delay counted from when the beast left, not from when it came.
    // The tolerance leaves room for whole frames.
    EXPECT_NEAR(Now() - left, EnemyDetector::kForgetDelay, 0.1);
    // The beast appeared 1.5 m away, so passing 4 m means the gatherer really ran and did not just
    // wait.
    EXPECT_GT(glm::distance(gatherer->GetTransform().Position(), beastWasAt), 4.0f);
    // A search can pick a node almost at once, so the gatherer may already be walking when the
    // wait ends.
    EXPECT_TRUE(In<SearchForResource>() || In<MoveToSelectedResource>());
    // The flee speed must not outlast the flight: the agent gets back the speed the scene gave it.
    EXPECT_FLOAT_EQ(gatherer->Agent()->speed, 3.5f);
}

TEST_F(GathererTest, WithNothingLeftToHarvestAPartLoadGoesToTheStockpile) {
    Load(R"(, {"name": "Tree", "transform": {"position": [5, 0, 0]}, "components": [{"type": "GatherableResource", "_totalAvailable": 5}]})");
    // An idle gatherer with no load also fits the moment before work begins, so the time floor of
    // 3 s keeps the wait from ending there.
    ASSERT_TRUE(RunFor(20, [&] { return In<SearchForResource>() && gatherer->Gathered() == 0 && Now() > 3; }));
    // One starting unit plus the tree's 5, although the load was far below the full 20.
    EXPECT_EQ(scene().FindObjectOfType<StockPile>()->Gathered(), 6);
}

// Out-of-range numbers in a scene stop the load with one error naming the field.
TEST_F(GathererTest, BadNumbersInTheSampleComponentsAreLoadErrors) {
    // One faulty component as JSON, with the tail of the path and the message the error must
    // carry. For an array the path goes on to the element, as in _huntSpeedRange/0.
    struct Case {
        const char* component;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"type": "Gatherer", "_maxCarried": 0})", "_maxCarried", "expected an integer in 1..100000, got 0"},
        {R"({"type": "GatherableResource", "_totalAvailable": -3})", "_totalAvailable", "expected an integer in 1..100000, got -3"},
        {R"({"type": "StockPile", "_maxHeld": 0})", "_maxHeld", "expected an integer in 1..1000000, got 0"},
        {R"({"type": "Beast", "_huntSpeedRange": [-1, 2]})", "_huntSpeedRange/0", "expected a number in 0..1000, got -1"},
        {R"({"type": "Beast", "_tickDelay": -2})", "_tickDelay", "expected a number in -1..3600, got -2"},
    };
    UseAssetFolder();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.component);
        // Each case overwrites the same scene, with the faulty component as the first of the first
        // object. That is why the expected path starts with /objects/0/components/0/.
        Write("scenes/Bad.json", std::string(R"({"objects": [{"name": "Agent", "components": [)") + k.component + "]}]}");
        try {
            engine->Scenes().LoadSceneNow("Bad");
            // Reached only when the load did not throw.
            ADD_FAILURE() << "a bad number must not load";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.JsonPath(), std::string("/objects/0/components/0/") + k.field);
            EXPECT_EQ(e.Problem(), k.problem);
        }
    }
}

// The shipped sample for a minute of game time, as the game runs it: the stockpile grows, and no
// agent stands still for more than 5 s except where its work is (harvesting or unloading).
TEST_F(GathererTest, ShippedSampleFillsTheStockpileAndNoAgentStandsStill) {
    WithPhysics();
    RidePhysics::Apply(*physics);
    engine->Scenes().LoadSceneNow("GathererSample");
    StockPile* pile = scene().FindObjectOfType<StockPile>();
    ASSERT_NE(pile, nullptr);
    const int start = pile->Gathered();
    ASSERT_NE(pile->_stockpileText.Get(), nullptr);
    EXPECT_EQ(pile->_stockpileText.Get()->text, "1/2000");
    // Gatherers go in before beasts because the flight count below takes indexes 0 and 1 to be the
    // gatherers.
    std::vector<AIBase*> agents;
    for (AIBase* a : scene().FindObjectsOfType<Gatherer>()) agents.push_back(a);
    for (AIBase* a : scene().FindObjectsOfType<Beast>()) agents.push_back(a);
    ASSERT_EQ(agents.size(), 3u);
    // Tracks how long an agent has stayed within 0.3 m of an anchor point. If it was anchored at
    // 10 s and has only shuffled nearby by 14 s, the current stand is 4 s.
    struct Watch {
        glm::vec3 anchor{0.0f};
        double since = 0;
        double longest = 0;
    };
    std::map<AIBase*, Watch> watches;
    int flights = 0;
    bool wasFleeing[2] = {false, false};
    for (AIBase* a : agents) watches[a].anchor = a->GetTransform().Position();
    while (Now() < 60.0) {
        engine->Frame(kFrame);
        for (AIBase* a : agents) {
            Watch& w = watches[a];
            const AIState* state = a->Machine()->CurrentState();
            const bool atWork = dynamic_cast<const HarvestResource*>(state) || dynamic_cast<const PlaceResourcesInStockpile*>(state);
            // Being at work moves the anchor every frame, so harvesting or unloading never counts
            // as standing, and the count starts from zero when the work ends.
            if (atWork || glm::distance(a->GetTransform().Position(), w.anchor) > 0.3f) {
                w.anchor = a->GetTransform().Position();
                w.since = Now();
            }
            // Taken every frame after the possible reset, so a stand still going on at the end is
            // included.
            w.longest = std::max(w.longest, Now() - w.since);
        }
        for (int i = 0; i < 2; ++i) {
            const bool fleeing = dynamic_cast<const Flee*>(agents[i]->Machine()->CurrentState()) != nullptr;
            // Counts only the frame in which fleeing begins, so one long flight adds one.
            if (fleeing && !wasFleeing[i]) ++flights;
            wasFleeing[i] = fleeing;
        }
    }
    EXPECT_GT(pile->Gathered(), start);
    EXPECT_GT(flights, 0) << "the beast never came near a gatherer";
    for (AIBase* a : agents) EXPECT_LE(watches[a].longest, 5.0) << a->Name() << " stood still";
}

} // namespace
} // namespace vesk
