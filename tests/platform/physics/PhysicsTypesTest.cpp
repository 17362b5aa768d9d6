/*
 * Scene files are written to a temporary folder, loaded through the engine, and the resulting
 * components compared with what the text said. Load writes one level and loads it at once, On
 * fetches a component by object name, and the tests then read properties, cast a ray or step the
 * physics module. One test covers good data, one a load that must stop with an error, and one bad
 * values that are logged while the scene lives on. The types have to be registered before a scene
 * is read, which SetUp sees to.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/PlatformTypes.h"
#include "platform/data/LoadError.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace vesk {
namespace {

// A component of the game holding a force mode, as scene files write it.
class Pusher : public Component {
public:
    ForceMode _mode = ForceMode::Force;
};

// A scene folder of its own per test, with an engine and physics on it.
class PhysicsTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        // The registry outlives a single test while SetUp runs before each one, so the type is
        // added just when a lookup does not find it.
        if (!TypeRegistry::Get().Find<Pusher>()) TypeRegistry::Get().Component<Pusher>("Pusher").Field("_mode", &Pusher::_mode);
        // Process id and test name together keep test processes running side by side, and the
        // tests within one, out of each other's folders.
        root = std::filesystem::temp_directory_path() /
               ("vesk-physics-types-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown can leave files behind under a reused process id, so the
        // folder starts empty.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        engine = test::MakeEngine(root.string());
        physics = &engine->AddModule<PhysicsModule>();
    }
    void TearDown() override {
        // The engine goes before its folder is deleted. The physics pointer dangles from here on.
        engine.reset();
        std::filesystem::remove_all(root);
    }
    void Load(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(root / "scenes" / "Level.json") << text;
        engine->Scenes().LoadSceneNow("Level");
    }
    // Gives null both for a missing object and for a missing component, so a test can assert on
    // the one result.
    template <class T>
    T* On(const char* object) {
        GameObject* o = engine->ActiveScene().Find(object);
        return o ? o->GetComponent<T>() : nullptr;
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine
};

TEST_F(PhysicsTypesTest, SceneFilesHoldBodiesCollidersAndEnumsByName) {
    Load(R"({"objects": [
      {"name": "Ground", "layer": 9, "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Player", "layer": 8, "transform": {"position": [0, 4, 0]},
       "components": [
         {"type": "Rigidbody", "mass": 120, "drag": 0.5, "angularDrag": 1, "useGravity": false, "isKinematic": false,
          "constraints": ["FreezePositionZ", "FreezeRotationX", "FreezeRotationY"]},
         {"type": "CapsuleCollider", "radius": 0.4, "height": 2, "direction": "X", "center": [0, 0.5, 0]},
         {"type": "Pusher", "_mode": "VelocityChange"}]},
      {"name": "Zone", "components": [{"type": "SphereCollider", "radius": 3, "isTrigger": true}]},
      {"name": "Frozen", "components": [{"type": "Rigidbody", "constraints": "FreezeAll", "isKinematic": true}]},
      {"name": "Ribbon", "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
                                         "indices": [0, 1, 2]}]}
    ]})");
    auto* rb = On<Rigidbody>("Player");
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Mass(), 120.0f);
    EXPECT_EQ(rb->Drag(), 0.5f);
    EXPECT_EQ(rb->AngularDrag(), 1.0f);
    EXPECT_FALSE(rb->UseGravity());
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationY);
    auto* capsule = On<CapsuleCollider>("Player");
    EXPECT_EQ(capsule->Direction(), CapsuleDirection::X);
    EXPECT_EQ(capsule->Center(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(On<Pusher>("Player")->_mode, ForceMode::VelocityChange);
    EXPECT_TRUE(On<SphereCollider>("Zone")->IsTrigger());
    // Constraints may be a single name as well as a list of names, as Player has.
    EXPECT_EQ(On<Rigidbody>("Frozen")->Constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(On<Rigidbody>("Frozen")->IsKinematic());
    EXPECT_EQ(On<MeshCollider>("Ribbon")->TriangleCount(), 1);
    // Ground, Player, Zone and Ribbon bring one collider each. Frozen has a body but no collider,
    // so the count is 4 and not 5.
    EXPECT_EQ(physics->FindWorld(engine->ActiveScene())->ColliderCount(), 4);

    RaycastHit hit;
    // The mask leaves out Ground. Lying along X, the capsule has its top at 4 + 0.5 + 0.4 = 4.9;
    // upright it would be at 4 + 0.5 + 1 = 5.5, so the direction is checked too. No step has run,
    // so the body is still where the file put it.
    ASSERT_TRUE(Physics::Raycast(engine->ActiveScene(), {0, 10, 0}, {0, -1, 0}, 20, LayerMask::Of(8), hit));
    EXPECT_NEAR(hit.point.y, 4.9f, 5e-3f) << "the capsule's centre offset and radius came through";
}

TEST_F(PhysicsTypesTest, ABadConstraintNameStopsTheLoadNamingWhere) {
    try {
        Load(R"({"objects": [{"name": "P", "components": [{"type": "Rigidbody", "constraints": ["FreezePositionW"]}]}]})");
        FAIL() << "the load went through";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("scenes/Level.json"), std::string::npos) << what;
        // The path ends in the position within the list, which leads the reader to the one bad
        // name.
        EXPECT_NE(what.find("/constraints/0"), std::string::npos) << what;
        EXPECT_NE(what.find("FreezeRotationY"), std::string::npos) << "it lists the names: " << what;
    }
}

TEST_F(PhysicsTypesTest, UnusableDataIsReportedOnceAndLeftOutWithoutACrash) {
    test::LogCapture logs;
    Load(R"({"objects": [
      {"name": "Broken", "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0]], "indices": [0, 1, 2]}]},
      {"name": "Negative", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]},
      {"name": "Massless", "transform": {"position": [0, 5, 0]},
       "components": [{"type": "Rigidbody", "mass": 0, "drag": -1}, {"type": "SphereCollider"}]}
    ]})");
    // Several steps, so that a message repeated per step would push the count below past 4.
    for (int i = 0; i < 10; ++i) physics->PhysicsStep(0.02f);
    const auto errors = logs.Errors();
    // One error each for the mesh and the box, two for the body. The count is asserted first
    // because the lines below index up to 3.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("MeshCollider on 'Broken'"), std::string::npos) << errors[0];
    // With a single vertex, index 0 is in range and index 1 is the first that is not.
    EXPECT_NE(errors[0].find("index 1 is 1, outside the 1 vertices"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("BoxCollider on 'Negative': size must be finite and 0 or above"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("Rigidbody on 'Massless': mass must be a finite number above 0"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("Rigidbody on 'Massless': drag must be a finite number of 0 or above, got -1"),
              std::string::npos)
        << errors[3];
    EXPECT_LT(On<Rigidbody>("Massless")->Position().y, 5) << "simulated with a mass of 1";
}

} // namespace
} // namespace vesk
