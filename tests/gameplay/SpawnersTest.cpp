/*
 * Checks the components that create copies of templates: spawners that draw one at random,
 * triggers that call a spawner on their own object, and a spawner that repeats on a timer. A
 * WakeClock on the templates writes the game time of each copy's waking into a vector owned by the
 * fixture, which lets the timed tests count copies and check when they appeared. Other tests look
 * at the copy's parent, position and rotation, at the errors for missing templates or spawners,
 * and at loading spawner fields from scene JSON.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gameplay/ArraySpawner.h"
#include "gameplay/CloneSpawner.h"
#include "gameplay/PrefabSpawner.h"
#include "gameplay/SpawnTrigger.h"
#include "gameplay/TimeSpawnTrigger.h"
#include "gameplay/TimeSpawner.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/LoadError.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/gameplay/GameplayFixture.h"

namespace vesk {
namespace {

// Copies are made by the engine and cannot be handed the fixture's vector, so they reach it
// through this global, which is null outside a test.
std::vector<double>* g_wakeTimes = nullptr;

// Notes the game time at which each copy wakes.
class WakeClock : public Component {
public:
    void Awake() override {
        // Does nothing when no test is listening.
        if (g_wakeTimes) g_wakeTimes->push_back(GetGameObject().GetScene().Services().GetTime().GameTime());
    }
};

// Gives the turn from one rotation to the other in degrees; equal rotations give the identity and
// so 0.
float AngleBetween(const glm::quat& a, const glm::quat& b) { return glm::degrees(glm::angle(glm::inverse(a) * b)); }

class SpawnersTest : public test::GameplayFixture {
protected:
    // The type registry is shared by all tests in the process, so the clock is registered only if
    // an earlier test has not done so.
    void SetUp() override {
        GameplayFixture::SetUp();
        // Copies are made from registered components only.
        if (!TypeRegistry::Get().Find<WakeClock>()) TypeRegistry::Get().Component<WakeClock>("WakeClock");
        g_wakeTimes = &wakeTimes;
    }
    // The pointer is cleared last, after the scene is gone, and before the vector it refers to is
    // destroyed with the fixture.
    void TearDown() override {
        GameplayFixture::TearDown();
        g_wakeTimes = nullptr;
    }

    /// A spawner object turned 90° about y at (3, 1, 0).
    GameObject& SpawnerObject(const std::string& name = "Spawner") {
        GameObject& o = scene().CreateObject(name);
        o.GetTransform().SetPosition({3, 1, 0});
        o.GetTransform().SetEulerAngles({0, 90, 0});
        return o;
    }
    /// A template in the never-running template scene, carrying a WakeClock.
    GameObject& Template(const std::string& name) {
        GameObject& t = engine->Assets().Templates().CreateObject(name);
        t.AddComponent<WakeClock>();
        return t;
    }

    std::vector<double> wakeTimes;
};

TEST_F(SpawnersTest, CloneSpawnerTakesItsChildrenInOrderAndPlacesUnturnedCopiesUnderItself) {
    GameObject& spawnerObject = SpawnerObject();
    for (const char* name : {"Red", "Green", "Blue"}) {
        GameObject& child = scene().CreateObject(name, &spawnerObject.GetTransform());
        // The offset of 5 separates the children from the spawner, so a copy that kept its
        // template's position would fail the distance check.
        child.GetTransform().SetLocalPosition({0, 0, 5});
        child.SetActive(false);
    }
    CloneSpawner& spawner = *spawnerObject.AddComponent<CloneSpawner>();
    // The spawner collects its children during this first frame; copies made later are not added
    // to the list.
    engine->RunFrames(1);
    ASSERT_EQ(spawner._prefabs.size(), 3u);
    EXPECT_EQ(spawner._prefabs[0]->Name(), "Red");
    EXPECT_EQ(spawner._prefabs[2]->Name(), "Blue");

    std::set<std::string> seen;
    // Thirty random draws make it very unlikely that one of the three colours is missed.
    for (int i = 0; i < 30; ++i) {
        GameObject* copy = spawner.Spawn();
        ASSERT_NE(copy, nullptr);
        seen.insert(copy->Name());
        EXPECT_EQ(copy->GetTransform().Parent(), &spawnerObject.GetTransform());
        EXPECT_LT(glm::distance(copy->GetTransform().Position(), glm::vec3(3, 1, 0)), 1e-4f);
        // The spawner is turned by 90 degrees, so the copy's world rotation must not be inherited
        // from its parent.
        EXPECT_LT(AngleBetween(copy->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.01f) << "no rotation";
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Red", "Green", "Blue"}));
    EXPECT_EQ(spawner._prefabs.size(), 3u) << "copies under the spawner are not templates";
}

TEST_F(SpawnersTest, CloneSpawnerWithoutChildrenReportsAndItsSpawnFails) {
    test::LogCapture log;
    CloneSpawner& spawner = *SpawnerObject().AddComponent<CloneSpawner>();
    engine->RunFrames(1);
    EXPECT_TRUE(log.Contains("No children in spawner!"));
    try {
        spawner.Spawn();
        FAIL() << "spawning from no templates must fail";
    } catch (const Error& e) {
        // The failure comes from the random pick out of an empty list, not from a check in the
        // test.
        EXPECT_STREQ(e.what(), "You trying to get random element from null or empty list!");
    }
}

TEST_F(SpawnersTest, PrefabSpawnerCopiesPrefabAssetsNamedInTheScene) {
    UseAssetFolder();
    Write("prefabs/Coin.json", R"({"name": "Coin", "children": [{"name": "Shine"}]})");
    LoadScene("Coins", R"({"objects": [{"name": "Spawner", "transform": {"position": [0, 2, 0], "rotation": [0, 45, 0]},
        "components": [{"type": "PrefabSpawner", "_prefabs": [{"asset": "prefabs/Coin.json"}]},
                       {"type": "SpawnTrigger"}]}]})");
    GameObject* spawnerObject = scene().Find("Spawner");
    ASSERT_NE(spawnerObject, nullptr);
    auto* trigger = spawnerObject->GetComponent<SpawnTrigger>();
    // The cast gives the address of the ISpawner part, which can differ from that of the component
    // itself.
    EXPECT_EQ(trigger->Spawner(), static_cast<ISpawner*>(spawnerObject->GetComponent<PrefabSpawner>()));

    GameObject* coin = trigger->Trigger();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Name(), "Coin");
    EXPECT_TRUE(coin->ActiveInHierarchy()) << "the copy wakes in the running scene";
    EXPECT_EQ(&coin->GetScene(), &scene());
    EXPECT_EQ(coin->GetTransform().Parent(), &spawnerObject->GetTransform());
    // The nested Shine object is copied along with its parent.
    EXPECT_EQ(coin->GetTransform().ChildCount(), 1);
    EXPECT_LT(glm::distance(coin->GetTransform().Position(), glm::vec3(0, 2, 0)), 1e-4f);
    // The spawner's own turn of 45 degrees is not passed on to the coin.
    EXPECT_LT(AngleBetween(coin->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(SpawnersTest, PrefabSpawnerWithAGoneTemplateFailsWithAClearError) {
    GameObject& spawnerObject = SpawnerObject();
    PrefabSpawner& spawner = *spawnerObject.AddComponent<PrefabSpawner>();
    // One template exists and one reference is empty, so a draw can either succeed or fail.
    spawner._prefabs = {Ref<GameObject>(&Template("Kept")), Ref<GameObject>()};
    std::set<std::string> errors;
    // With forty draws the empty reference is almost certain to come up. Successful draws are
    // ignored, and the set merges repeated messages into one.
    for (int i = 0; i < 40; ++i) {
        try {
            spawner.Spawn();
        } catch (const Error& e) {
            errors.insert(e.what());
        }
    }
    EXPECT_EQ(errors, (std::set<std::string>{"PrefabSpawner on 'Spawner': the drawn template is missing or destroyed"}));
}

TEST_F(SpawnersTest, SpawnTriggerWithoutSpawnerFailsThenFindsOneAddedLater) {
    GameObject& o = SpawnerObject("Lonely");
    SpawnTrigger& trigger = *o.AddComponent<SpawnTrigger>();
    EXPECT_EQ(trigger.Spawner(), nullptr);
    try {
        trigger.Trigger();
        FAIL() << "no spawner on the object";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Single NOT found vesk::ISpawner for Lonely!");
    }
    // Added after the failed call, to show that a miss is not remembered.
    PrefabSpawner& spawner = *o.AddComponent<PrefabSpawner>();
    spawner._prefabs = {Ref<GameObject>(&Template("Ball"))};
    GameObject* ball = trigger.Trigger();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Name(), "Ball");

    // The trigger keeps the spawner it found, so destroying it checks that the kept reference is
    // not returned once dead.
    DestroyImmediate(spawner); // a kept spawner that is gone is looked up again
    EXPECT_EQ(trigger.Spawner(), nullptr);
}

TEST_F(SpawnersTest, TimeSpawnTriggerSpawnsOnceAfterItsDelay) {
    GameObject& o = SpawnerObject();
    o.AddComponent<PrefabSpawner>()->_prefabs = {Ref<GameObject>(&Template("Drop"))};
    o.AddComponent<TimeSpawnTrigger>()->_delayBetweenSpawns = 1.0f;
    RunUntil(0.95);
    EXPECT_TRUE(wakeTimes.empty());
    // A repeating trigger with a delay of 1 s would have spawned several times by now.
    RunUntil(4.0);
    ASSERT_EQ(wakeTimes.size(), 1u) << "one spawn, not a repeating one";
    EXPECT_GE(wakeTimes[0], 1.0);
    EXPECT_LT(wakeTimes[0], 1.0 + 2 * kFrame);
}

TEST_F(SpawnersTest, TimeSpawnerWithAFixedDelaySpawnsJustAfterEachMultipleOfIt) {
    GameObject& o = SpawnerObject();
    TimeSpawner& spawner = *o.AddComponent<TimeSpawner>();
    spawner.prefab = &Template("Rock").GetTransform();
    spawner._delayBetweenSpawns = {2, 2};
    RunUntil(6.5);
    // With a first spawn at the start and a delay of 2 s, copies are due at about 0, 2, 4 and 6 s,
    // all before 6.5.
    ASSERT_EQ(wakeTimes.size(), 4u);
    for (size_t k = 0; k < wakeTimes.size(); ++k) {
        // Each wait starts in the frame of the previous spawn, so each spawn may lag a frame more.
        EXPECT_GT(wakeTimes[k], 2.0 * k) << k;
        // For the fourth copy, k is 3, so it may wake up to four frames after 6 s; the small extra
        // term absorbs rounding.
        EXPECT_LE(wakeTimes[k], 2.0 * k + (k + 1) * kFrame + 1e-6) << k;
    }
    EXPECT_NEAR(wakeTimes[0], kFrame, 1e-6) << "the first copy is made in the first frame";
}

TEST_F(SpawnersTest, TimeSpawnerCopiesAtItsPlacementAtTheRoot) {
    GameObject& parent = scene().CreateObject("Parent");
    parent.GetTransform().SetPosition({0, 10, 0});
    GameObject& o = scene().CreateObject("Spawner", &parent.GetTransform());
    o.GetTransform().SetLocalPosition({1, 2, 3});
    o.GetTransform().SetEulerAngles({0, 30, 0});
    TimeSpawner& spawner = *o.AddComponent<TimeSpawner>();
    spawner.prefab = &Template("Rock").GetTransform();
    spawner._delayBetweenSpawns = {5, 5};
    // One frame is enough, since the first copy does not wait for the delay of 5 s.
    engine->RunFrames(1);
    ASSERT_EQ(wakeTimes.size(), 1u);
    GameObject* rock = scene().Find("Rock");
    ASSERT_NE(rock, nullptr);
    // The copy takes the spawner's world placement but not its parent: (0, 10, 0) plus (1, 2, 3)
    // gives (1, 12, 3).
    EXPECT_EQ(rock->GetTransform().Parent(), nullptr);
    EXPECT_LT(glm::distance(rock->GetTransform().Position(), glm::vec3(1, 12, 3)), 1e-4f);
    EXPECT_LT(AngleBetween(rock->GetTransform().Rotation(), o.GetTransform().Rotation()), 0.01f);
}

TEST_F(SpawnersTest, TimeSpawnerWithoutPrefabReportsOnceAndKeepsRunning) {
    test::LogCapture log;
    TimeSpawner& spawner = *SpawnerObject().AddComponent<TimeSpawner>();
    spawner._delayBetweenSpawns = {0.5f, 0.5f};
    RunUntil(3.0);
    // At a delay of 0.5 s several spawns fall due within 3 s, yet the list holds a single message.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TimeSpawner on 'Spawner': no prefab set; nothing is spawned"}));
    EXPECT_GT(spawner._timeOfNextSpawn, 2.5f) << "the timer still advances";
}

TEST_F(SpawnersTest, ArraySpawnerReadsItsLayoutAndRefusesAnUnknownCountMode) {
    UseAssetFolder();
    // The fields are given values that can be told apart where possible, so that a swapped or
    // skipped one shows in the checks below.
    LoadScene("Grid", R"({"objects": [{"name": "Folder"}, {"name": "Grid", "components": [{"type": "ArraySpawner",
        "_count": [3, 1, 2], "_step": 1.5, "_prefabs": [{"ref": "Folder"}], "_shuffle": false, "_rebuildOnStart": true,
        "_folder": {"ref": "Folder"}, "_fromMiddle": true, "_autoCountMode": "XZ", "_showGizmo": false,
        "_replayOnRebuild": true}]}]})");
    const auto* grid = scene().Find("Grid")->GetComponent<ArraySpawner>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->_count, glm::vec3(3, 1, 2));
    EXPECT_FLOAT_EQ(grid->_step, 1.5f);
    ASSERT_EQ(grid->_prefabs.size(), 1u);
    EXPECT_EQ(grid->_prefabs[0].Get(), scene().Find("Folder"));
    EXPECT_FALSE(grid->_shuffle);
    EXPECT_TRUE(grid->_rebuildOnStart);
    EXPECT_EQ(grid->_folder.Get(), &scene().Find("Folder")->GetTransform());
    EXPECT_TRUE(grid->_fromMiddle);
    EXPECT_EQ(grid->_autoCountMode, AutoCountMode::XZ);
    EXPECT_FALSE(grid->_showGizmo);
    EXPECT_TRUE(grid->_replayOnRebuild);

    Write("scenes/Bad.json", R"({"objects": [{"components": [{"type": "ArraySpawner", "_autoCountMode": "Y"}]}]})");
    try {
        engine->Scenes().LoadSceneNow("Bad");
        FAIL() << "an unknown mode must not load";
    } catch (const LoadError& e) {
        // The error points at the exact field by its JSON path, with array positions counted from
        // 0.
        EXPECT_EQ(e.JsonPath(), "/objects/0/components/0/_autoCountMode");
        EXPECT_EQ(e.Problem(), "unknown AutoCountMode \"Y\" (expected one of: None, X, XZ)");
    }
    // The failed load happens before the running scene is replaced, so the grid can still be
    // found.
    EXPECT_NE(scene().Find("Grid"), nullptr) << "the previous scene stays";
}

} // namespace
} // namespace vesk
