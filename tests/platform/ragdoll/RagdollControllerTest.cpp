/*
 * Checks how a ragdoll controller moves a limb between an animated pose and free physics. The
 * fixture builds one target, one limb body and a controller joining them through a muscle; Run
 * moves the target and advances frames, and Gap measures how far the limb strays from it. At a
 * mapping weight of 0 the limb is kinematic and sits on the pose, above 0 it is dynamic and sags,
 * and when dead it flies freely. The last test loads the same settings from scene data.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/data/SceneFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Used both as the frame time and as the fixed step, so frame counts turn directly into simulated
// time: 60 frames are one second.
constexpr float kDt = 1 / 60.0f;

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// A rider object with a controller over one limb: an animated target and a box body, both
// starting at (0, 2, 0). One fixed step per frame.
class RagdollControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        physics = &engine->AddModule<PhysicsModule>();
        engine->GetTime().SetFixedDeltaTime(kDt);
        Scene& scene = engine->ActiveScene();
        target = &scene.CreateObject("Pose").GetTransform();
        target->SetPosition({0, 2, 0});
        GameObject& limbObject = scene.CreateObject("Limb");
        limbObject.GetTransform().SetPosition({0, 2, 0});
        limbObject.AddComponent<BoxCollider>()->SetSize(glm::vec3(0.2f));
        limb = limbObject.AddComponent<Rigidbody>();
        ragdoll = scene.CreateObject("Rider").AddComponent<RagdollController>();
        ragdoll->muscles.push_back({target, limb, 1.0f, 1.0f});
    }
    void TearDown() override {
        // Destroying the engine takes the scene along, so the raw pointers below must not be used
        // after this.
        engine.reset();
    }
    // Runs frames while the target moves at `velocity`.
    void Run(int frames, const glm::vec3& velocity = glm::vec3(0.0f)) {
        for (int i = 0; i < frames; ++i) {
            // The target moves before the frame runs, so the step inside it already works towards
            // the new pose, as it would after an animation update.
            target->SetPosition(target->Position() + velocity * kDt);
            engine->Frame(kDt);
        }
    }
    // Compares positions alone; a limb at the right place with a wrong rotation still gives 0, so
    // rotation needs its own check.
    float Gap() const { return glm::length(limb->GetTransform().Position() - target->Position()); }

    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine
    Transform* target = nullptr;
    Rigidbody* limb = nullptr;
    RagdollController* ragdoll = nullptr;
};

TEST_F(RagdollControllerTest, AliveLimbsFollowTheirTargetsKinematically) {
    target->SetRotation(Transform::EulerToQuat({0, 0, 30}));
    Run(60, {3, 1, 0});
    EXPECT_TRUE(limb->IsKinematic());
    EXPECT_LT(Gap(), 1e-3f); // no sagging under gravity
    EXPECT_LT(glm::length(limb->GetTransform().EulerAngles() - glm::vec3(0, 0, 30)), 0.1f);
}

TEST_F(RagdollControllerTest, DeathFreesLimbsWithTheirVelocityAndImpulsesFlingThem) {
    // Half a second of movement gives the kinematic limb a speed of 3 m/s, which it has to keep
    // when it turns dynamic.
    Run(30, {3, 0, 0});
    ragdoll->mappingWeight = 1;
    ragdoll->SetState(RagdollState::Dead);
    // No frame runs between the state change and these checks, so SetState itself must free the
    // limb and pass on the velocity.
    EXPECT_FALSE(limb->IsKinematic());
    ExpectNear(limb->Velocity(), {3, 0, 0}, 0.05f);

    limb->AddForce({0, 20, 0}, ForceMode::Impulse);
    const glm::vec3 before = limb->GetTransform().Position();
    // The target stays at its height while the limb rises, so a muscle still pulling would show as
    // a lower climb. Free flight gives 20 · 0.5 - 0.5 · 9.81 · 0.25, about 8.8 m.
    Run(30, {3, 0, 0});
    const glm::vec3 moved = limb->GetTransform().Position() - before;
    EXPECT_NEAR(moved.x, 1.5f, 0.05f);
    EXPECT_GT(moved.y, 5.0f); // 20 m/s up for half a second, less gravity
    EXPECT_FALSE(limb->IsKinematic());
}

TEST_F(RagdollControllerTest, MappingWeightSetsHowFarLimbsSagFromThePose) {
    // Held against gravity, a limb sags further the more physics is mapped onto it.
    struct Case {
        float mapping;
        float muscle;
    };
    // The first four cases raise the mapping weight alone. The last repeats 0.5 with half the
    // muscle weight, so it is compared with case 2 and not with the one before it.
    const Case cases[] = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.5f, 1.0f}, {0.8f, 1.0f}, {0.5f, 0.5f}};
    float gaps[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ragdoll->mappingWeight = cases[i].mapping;
        ragdoll->muscleWeight = cases[i].muscle;
        // The limb is not put back between cases; one second lets it settle from wherever the
        // previous weights left it.
        Run(60);
        gaps[i] = Gap();
        EXPECT_EQ(limb->IsKinematic(), cases[i].mapping == 0.0f) << i;
    }
    EXPECT_LT(gaps[0], 1e-3f);
    EXPECT_GT(gaps[1], gaps[0]);
    EXPECT_GT(gaps[2], gaps[1]);
    EXPECT_GT(gaps[3], gaps[2]);
    EXPECT_GT(gaps[4], gaps[2]); // weaker muscles sag further at the same mapping
    EXPECT_LT(gaps[3], 0.1f);    // still held near the pose

    // Full mapping with no muscle pull: the limb falls freely.
    ragdoll->mappingWeight = 1;
    // Half a second of free fall is about 1.23 m. The tolerance covers the sag the limb starts
    // with and the lead of stepped integration, about 0.04 m.
    Run(30);
    EXPECT_NEAR(target->Position().y - limb->GetTransform().Position().y, 0.5f * 9.81f * 0.25f, 0.15f);
}

TEST_F(RagdollControllerTest, BlendTimeEasesTheMappingWeightAndSwitchingOffParksTheLimbs) {
    ragdoll->blendTime = 0.5f;
    ragdoll->mappingWeight = 1;
    // 15 frames are 0.25 s, half of the blend time, so the weight in use is halfway to 1 although
    // mappingWeight was set at once.
    Run(15);
    EXPECT_NEAR(ragdoll->CurrentMappingWeight(), 0.5f, 0.02f);
    // In all 0.75 s have now passed, more than the blend needs, so the weight must have stopped at
    // exactly 1.
    Run(30);
    EXPECT_FLOAT_EQ(ragdoll->CurrentMappingWeight(), 1.0f);
    EXPECT_GT(Gap(), 0.1f); // falling

    ragdoll->SetEnabled(false);
    EXPECT_TRUE(limb->IsKinematic());
    Run(2);
    EXPECT_LT(Gap(), 1e-3f); // back on the pose

    // Switched on again, the blend starts from the animated pose.
    ragdoll->SetEnabled(true);
    Run(3);
    // Three frames are 0.05 s, a tenth of the blend time. A weight kept from before the switch-off
    // would read 1 here.
    EXPECT_NEAR(ragdoll->CurrentMappingWeight(), 0.1f, 0.02f);
}

TEST_F(RagdollControllerTest, MissingLimbsAreSkippedAndSettingsLoadFromAScene) {
    // An empty muscle has neither target nor body; both the per-frame update and the change of
    // state have to pass over it.
    ragdoll->muscles.push_back({});
    Run(2);
    ragdoll->SetState(RagdollState::Dead);

    const auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Bone"},
        {"name": "Arm", "components": [{"type": "Rigidbody"}]},
        {"name": "Puppet", "components": [{"type": "RagdollController", "mappingWeight": 0.4, "blendTime": 0.2,
            "mode": "Active", "state": "Dead", "muscleWeight": 0.05,
            "muscles": [{"target": {"ref": "Bone"}, "body": {"ref": "Arm"}, "muscleWeight": 0.7}]}]}]})");
    // The objects join those made in SetUp, so their names differ from Pose, Limb and Rider and
    // Find returns the loaded ones.
    SceneFile::ReadScene(doc, engine->ActiveScene(), "test scene", nullptr);
    auto* loaded = engine->ActiveScene().Find("Puppet")->GetComponent<RagdollController>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->mappingWeight, 0.4f);
    EXPECT_FLOAT_EQ(loaded->blendTime, 0.2f);
    EXPECT_FLOAT_EQ(loaded->muscleWeight, 0.05f);
    EXPECT_EQ(loaded->State(), RagdollState::Dead);
    ASSERT_EQ(loaded->muscles.size(), 1u);
    // The scene data names an object, and the reference must resolve to the Rigidbody on it.
    EXPECT_EQ(loaded->muscles[0].body.Get(), engine->ActiveScene().Find("Arm")->GetComponent<Rigidbody>());
    // The controller and its muscle both have a muscleWeight; the different values 0.05 and 0.7
    // show that neither overwrites the other.
    EXPECT_FLOAT_EQ(loaded->muscles[0].muscleWeight, 0.7f);
}

} // namespace
} // namespace vesk
