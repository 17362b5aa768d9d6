#include <gtest/gtest.h>

#include <string>

#include "ai/Beast.h"
#include "ai/Gatherer.h"
#include "platform/engine/SceneManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Scene.h"
#include "ride/RidePhysics.h"
#include "tests/ai/AIFixture.h"

namespace vesk {
namespace {

// A 30 m square of walkable ground, three patrol points and a beast at the first; `extra` adds
// objects (a gatherer to hunt).
std::string Field(const std::string& beast, const std::string& extra = "") {
    return R"({"objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [30, 1, 30]}]},
      {"name": "Navigation", "components": [{"type": "NavMeshSurface", "cellSize": 0.2}]},
      {"name": "P1", "transform": {"position": [-8, 0, -8]}},
      {"name": "P2", "transform": {"position": [8, 0, -8]}},
      {"name": "P3", "transform": {"position": [8, 0, 8]}},
      {"name": "Beast", "transform": {"position": [-8, 0, -8]}, "components": [
        {"type": "NavMeshAgent", "speed": 4, "acceleration": 40, "radius": 0.5, "height": 1.6},
        {"type": "CharacterController", "radius": 0.5, "height": 1.6, "center": [0, 0.8, 0]},
        {"type": "Beast", "_destinations": [{"ref": "P1"}, {"ref": "P2"}, {"ref": "P3"}])" +
           beast + "}]}" + extra + "]}";
}

class BeastTest : public test::AIFixture {
protected:
    void Load(const std::string& json) {
        UseAssetFolder();
        WithPhysics();
        RidePhysics::Apply(*physics);
        LoadScene("Field", json);
        beast = scene().FindObjectOfType<Beast>();
        ASSERT_NE(beast, nullptr);
    }
    Beast* beast = nullptr;
};

TEST_F(BeastTest, PatrolsItsPointsInTurnFromTheSecond) {
    Load(Field(""));
    engine->Frame(kFrame);
    EXPECT_EQ(beast->Index(), 1);
    ASSERT_TRUE(RunFor(10, [&] { return beast->Index() == 2; }));
    EXPECT_LT(glm::distance(beast->GetTransform().Position(), glm::vec3(8, 0, -8)), 1.5f);
    ASSERT_TRUE(RunFor(10, [&] { return beast->Index() == 0; })); // wraps to the first
    EXPECT_FALSE(beast->Hunting());
}

TEST_F(BeastTest, HuntsAGathererInRangeForAWhileThenRestsOnItsPatrol) {
    // A gatherer that stays put (no agent, so it cannot walk or flee) 4 m ahead of the beast.
    Load(Field(R"(, "_huntRadius": 5, "_huntDuration": 1, "_restDuration": 2, "_catchDistance": 0.5, "_huntSpeedRange": [2, 2])",
               R"(, {"name": "Worker", "transform": {"position": [-8, 0, -4]}, "components": [{"type": "Gatherer"}]})"));
    ASSERT_TRUE(RunFor(0.5, [&] { return beast->Hunting(); }));
    const double started = Now();
    const glm::vec3 from = beast->GetTransform().Position();
    ASSERT_TRUE(RunFor(2, [&] { return !beast->Hunting(); }));
    EXPECT_NEAR(Now() - started, 1.0, 0.1);
    // It ran at the worker (towards +z) at about its hunting speed, staying on the ground.
    const glm::vec3 to = beast->GetTransform().Position();
    EXPECT_NEAR(to.z - from.z, 2.0f, 0.4f);
    EXPECT_NEAR(to.y, 0.0f, 0.1f);
    // Resting: no new hunt for 2 s, though the worker keeps 3 m from it.
    Transform& worker = scene().FindObjectOfType<Gatherer>()->GetTransform();
    auto huntsWithWorkerClose = [&] {
        worker.SetPosition(beast->GetTransform().Position() + glm::vec3(3, 0, 0));
        return beast->Hunting();
    };
    EXPECT_FALSE(RunFor(1.9, huntsWithWorkerClose));
    EXPECT_TRUE(RunFor(0.3, huntsWithWorkerClose));
}

} // namespace
} // namespace vesk
