/*
 * Writes a small scene as JSON into a temporary folder, loads it through an engine with physics on
 * it, and checks what the load and the first frame make of navigation and character components.
 * Load needs the engine that SetUp builds on that folder, and each call overwrites the same
 * Level.json. On then looks components up in whichever scene is active. One test follows good
 * values into fields and a baked mesh, the other expects a LoadError that names the bad field.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/PlatformTypes.h"
#include "platform/data/LoadError.h"
#include "platform/engine/SceneManager.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// A scene folder of its own per test, with an engine and physics on it.
class NavigationTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folder.
        root = std::filesystem::temp_directory_path() /
               ("vesk-navigation-types-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left under the same path; a
        // missing folder is no error here.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        engine = test::MakeEngine(root.string());
        engine->AddModule<PhysicsModule>();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }
    void Load(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before the load reads it.
        std::ofstream(root / "scenes" / "Level.json") << text;
        engine->Scenes().LoadSceneNow("Level");
    }
    template <class T>
    T* On(const char* object) {
        // Null stands for a missing object as well as a missing component.
        GameObject* o = engine->ActiveScene().Find(object);
        return o ? o->GetComponent<T>() : nullptr;
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(NavigationTypesTest, SceneFilesBakeAMeshAtStartAndTuneAgentsAndControllers) {
    Load(R"({"objects": [
      {"name": "Ground", "layer": 3, "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Wall", "layer": 4, "transform": {"position": [0, 1, 0]},
       "components": [{"type": "BoxCollider", "size": [2, 2, 8]}]},
      {"name": "Navigation", "components": [{"type": "NavMeshSurface", "layers": [3], "agentRadius": 0.3,
        "agentHeight": 1.8, "maxSlope": 30, "stepHeight": 0.2, "cellSize": 0.25}]},
      {"name": "Walker", "transform": {"position": [-4, 0, 0]},
       "components": [{"type": "NavMeshAgent", "speed": 5, "angularSpeed": 720, "acceleration": 20,
        "stoppingDistance": 0.5, "radius": 0.3, "height": 1.8, "baseOffset": 1}]},
      {"name": "Hunter", "components": [{"type": "CharacterController", "radius": 0.4, "height": 1.6,
        "center": [0, 0.8, 0], "slopeLimit": 50, "stepOffset": 0.25, "skinWidth": 0.05}]}
    ]})");
    EXPECT_FALSE(NavMesh::Exists(engine->ActiveScene())) << "the mesh is baked at Start";
    engine->Frame(1.0f / 60.0f);
    EXPECT_GT(On<NavMeshSurface>("Navigation")->PolygonCount(), 0);
    // The wall covers x -1 to 1 and z -4 to 4, so a way round it would take at least 5 + 2 + 5 =
    // 12 m against 8 m straight through. Without a path, -1 fails the check.
    EXPECT_NEAR(NavMesh::CalculatePathLength(engine->ActiveScene(), {-4, 0, 0}, {4, 0, 0}).value_or(-1), 8, 0.05f)
        << "the wall is on a layer the surface leaves out";

    NavMeshAgent* agent = On<NavMeshAgent>("Walker");
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 5);
    EXPECT_EQ(agent->angularSpeed, 720);
    EXPECT_EQ(agent->acceleration, 20);
    EXPECT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_EQ(agent->baseOffset, 1);
    EXPECT_NEAR(agent->GetTransform().Position().y, 1, 0.08f) << "it stands its base offset above the mesh";

    CharacterController* cc = On<CharacterController>("Hunter");
    ASSERT_NE(cc, nullptr);
    // 0.4 has no exact float form, so equality holds only if the loaded number rounds to the same
    // float as the literal.
    EXPECT_EQ(cc->radius, 0.4f);
    EXPECT_EQ(cc->height, 1.6f);
    EXPECT_EQ(cc->center, glm::vec3(0, 0.8f, 0));
    EXPECT_EQ(cc->slopeLimit, 50);
    EXPECT_EQ(cc->stepOffset, 0.25f);
    EXPECT_EQ(cc->skinWidth, 0.05f);
}

TEST_F(NavigationTypesTest, ValuesOutOfRangeStopTheLoadNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    for (const Case& c : {Case{R"({"type": "NavMeshSurface", "cellSize": 0})", "cellSize"},
                          Case{R"({"type": "NavMeshSurface", "agentRadius": -1})", "agentRadius"},
                          Case{R"({"type": "NavMeshAgent", "speed": -2})", "speed"},
                          Case{R"({"type": "CharacterController", "skinWidth": 0})", "skinWidth"}}) {
        // Caught by hand because the message is checked too; an exception of another type leaves
        // the loop and fails the test.
        try {
            Load(std::string(R"({"objects": [{"name": "P", "components": [)") + c.component + "]}]}");
            ADD_FAILURE() << c.component << " loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace vesk
