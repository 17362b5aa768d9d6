#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "ride/PhysicalWheel.h"
#include "tests/ride/RideFixture.h"

namespace vesk {
namespace {

constexpr int kGroundLayer = test::kRigGroundLayer;
constexpr float kRadius = 0.2f;     // the rig's wheel sphere is 0.4 m across
constexpr float kSpring = 500.0f;   // defaults of a new wheel
constexpr float kDamper = 30.0f;
constexpr float kRest = 0.6f;

class PhysicalWheelTest : public test::RideFixture {
protected:
    PhysicalWheelTest() : RideFixture("wheel") {}

    // A thick static slab whose top face passes through the origin; `fallDegrees` tilts it so
    // that it falls along +x (negative values make it rise).
    void Ground(float fallDegrees = 0.0f, int layer = kGroundLayer) {
        GameObject& o = scene().CreateObject("Ground");
        o.SetLayer(layer);
        o.GetTransform().SetEulerAngles({0, 0, -fallDegrees});
        o.GetTransform().SetPosition(-o.GetTransform().Up() * 0.5f);
        o.AddComponent<BoxCollider>()->SetSize({100, 1, 10});
    }

    PhysicalWheel& Wheel(const glm::vec3& position, bool isPlayer, Rigidbody* body = nullptr, Transform* parent = nullptr) {
        return test::AddWheel(scene(), position, isPlayer, body, parent);
    }

    static constexpr float kBikeMass = 20.0f;
    // The suspension length at which each wheel carries half the bike's weight: k (rest - L) = m g / 2.
    static constexpr float kBikeSettledLength = kRest - kBikeMass * 9.81f / 2.0f / kSpring;
    struct Bike {
        GameObject& object;
        Rigidbody& body;
        PhysicalWheel& front;
        PhysicalWheel& rear;
    };
    // A body of kBikeMass on two player wheels a metre ahead and behind, all at `height`.
    Bike TwoWheeler(float height) {
        GameObject& bike = scene().CreateObject("Bike");
        bike.GetTransform().SetPosition({0, height, 0});
        Rigidbody& body = *bike.AddComponent<Rigidbody>();
        body.SetMass(kBikeMass);
        return {bike, body, Wheel({1, height, 0}, true, &body, &bike.GetTransform()),
                Wheel({-1, height, 0}, true, &body, &bike.GetTransform())};
    }
};

TEST_F(PhysicalWheelTest, SensesFlatGroundAndPlacesAndSpinsTheWheel) {
    Ground();
    PhysicalWheel& wheel = Wheel({0, 0.7f, 0}, true);
    Frames(1);
    EXPECT_NEAR(wheel._wheelRadius, kRadius, 1e-4f);
    ASSERT_TRUE(wheel.hit());
    EXPECT_NEAR(wheel._currentLength, 0.5f, 1e-4f) << "0.7 to the ground minus the wheel radius";
    EXPECT_NEAR(wheel._hitInfo.point.y, 0.0f, 1e-4f);
    EXPECT_TRUE(wheel.isDownhill()) << "level ground counts as downhill";
    EXPECT_FALSE(wheel.isPerfectAngle());
    ASSERT_NE(wheel.wheelTransform(), nullptr);
    EXPECT_NEAR(glm::length(wheel.wheelTransform()->LocalPosition() - glm::vec3(0, -0.5f, 0)), 0.0f, 1e-4f);
    const glm::quat spin = wheel.wheelTransform()->LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(spin)), kStep * 1000.0f, 1e-2f);
    EXPECT_NEAR(std::abs(glm::axis(spin).x), 1.0f, 1e-4f) << "spins about its own x axis";
    EXPECT_TRUE(log.Contains("_targetBody is not set"));

    // Ground closer than the wheel radius compresses the suspension past zero length.
    wheel.GetTransform().SetPosition({0, 0.1f, 0});
    Frames(1);
    EXPECT_NEAR(wheel._currentLength, -0.1f, 1e-4f);
    EXPECT_NEAR(wheel.wheelTransform()->LocalPosition().y, 0.1f, 1e-4f) << "the wheel still sits on the ground";
}

TEST_F(PhysicalWheelTest, SlopeFlagsFollowTheGroundNormal) {
    struct Case {
        float fallDegrees;
        bool downhill, perfect;
    };
    // sin(11.54 deg) = 0.2 is where the steep flag starts; a rise of 0.001 degree is level ground
    // as far as rounding goes, 0.05 degree is a real rise.
    for (const Case& c : {Case{0, true, false}, Case{5, true, false}, Case{11, true, false}, Case{12.5f, true, true},
                          Case{30, true, true}, Case{-10, false, false}, Case{-0.001f, true, false},
                          Case{-0.05f, false, false}}) {
        TearDown();
        SetUp();
        Ground(c.fallDegrees);
        PhysicalWheel& wheel = Wheel({0, 0.7f, 0}, true);
        Frames(1);
        ASSERT_TRUE(wheel.hit()) << c.fallDegrees;
        EXPECT_NEAR(wheel._hitInfo.normal.x, std::sin(glm::radians(c.fallDegrees)), 1e-5f) << c.fallDegrees;
        EXPECT_EQ(wheel.isDownhill(), c.downhill) << c.fallDegrees;
        EXPECT_EQ(wheel.isPerfectAngle(), c.perfect) << c.fallDegrees;
    }
}

TEST_F(PhysicalWheelTest, GroundOutOfReachOrOnAnotherLayerLeavesTheWheelHanging) {
    struct Case {
        float height;
        int layer;
        bool hit;
    };
    // Reach is rest length + radius = 0.8.
    for (const Case& c : {Case{0.79f, kGroundLayer, true}, Case{0.81f, kGroundLayer, false}, Case{2, kGroundLayer, false},
                          Case{0.7f, 3, false}}) {
        TearDown();
        SetUp();
        Ground(0, c.layer);
        PhysicalWheel& wheel = Wheel({0, c.height, 0}, true);
        Frames(2);
        EXPECT_EQ(wheel.hit(), c.hit) << c.height;
        if (c.hit) continue;
        EXPECT_FALSE(wheel.isDownhill());
        EXPECT_FALSE(wheel.isPerfectAngle());
        EXPECT_EQ(wheel._currentLength, kRest);
        EXPECT_EQ(wheel._suspensionForce, 0.0f);
        EXPECT_EQ(wheel.suspensionForceVector(), glm::vec3(0.0f));
        EXPECT_NEAR(glm::length(wheel.wheelTransform()->LocalPosition() - glm::vec3(0, -kRest, 0)), 0.0f, 1e-5f);
    }
}

TEST_F(PhysicalWheelTest, LeavingTheGroundClearsContactSlopeAndForce) {
    Ground(20);
    PhysicalWheel& wheel = Wheel({0, 0.7f, 0}, true);
    Frames(2);
    ASSERT_TRUE(wheel.hit());
    ASSERT_TRUE(wheel.isPerfectAngle());
    ASSERT_GT(wheel._suspensionForce, 0.0f);
    wheel.GetTransform().SetPosition({0, 3, 0});
    Frames(2);
    EXPECT_FALSE(wheel.hit());
    EXPECT_FALSE(wheel.isDownhill());
    EXPECT_FALSE(wheel.isPerfectAngle());
    EXPECT_EQ(wheel.suspensionForceVector(), glm::vec3(0.0f));
}

TEST_F(PhysicalWheelTest, SpringAndDamperForcesMatchHandComputedValues) {
    Ground();
    GameObject& bike = scene().CreateObject("Bike");
    Rigidbody& body = *bike.AddComponent<Rigidbody>();
    body.SetIsKinematic(true); // holds still so that only the anchor moves
    PhysicalWheel& wheel = Wheel({0, 0.7f, 0}, true, &body);

    Frames(1); // first step saw rest length; then sensing found length 0.5
    EXPECT_EQ(wheel._suspensionForce, 0.0f);
    Frames(1);
    const float spring = (kRest - 0.5f) * kSpring;                  // 50 N
    const float damper = (kRest - 0.5f) / kStep * kDamper;          // 150 N
    EXPECT_NEAR(wheel._suspensionForce, spring + damper, 1e-2f);
    EXPECT_NEAR(glm::length(wheel.suspensionForceVector() - glm::vec3(0, spring + damper, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(wheel._lastLength, 0.5f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(wheel._suspensionForce, spring, 1e-2f) << "no length change, spring only";

    // Extending while in contact: the spring still pushes, the damper pulls.
    wheel.GetTransform().SetPosition({0, 0.75f, 0});
    Frames(2);
    EXPECT_NEAR(wheel._suspensionForce, (kRest - 0.55f) * kSpring + (0.5f - 0.55f) / kStep * kDamper, 1e-2f);
    EXPECT_LT(wheel._suspensionForce, 0.0f);
}

TEST_F(PhysicalWheelTest, ForceAlongTheNormalPushesTheBodyAtTheAnchor) {
    Ground(30);
    GameObject& bike = scene().CreateObject("Bike");
    bike.GetTransform().SetPosition({-1, 0.7f, 0});
    Rigidbody& body = *bike.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(50); // heavy enough that one push keeps the anchor over the ground
    // One metre ahead of the body's centre, over the point where the slope crosses the origin.
    PhysicalWheel& wheel = Wheel({0, 0.7f, 0}, true, &body, &bike.GetTransform());
    Frames(2); // the second frame's step pushes
    const glm::vec3 force = wheel.suspensionForceVector();
    ASSERT_GT(glm::length(force), 0.0f);
    EXPECT_NEAR(glm::length(glm::normalize(force) - wheel._hitInfo.normal), 0.0f, 1e-4f) << "along the ground normal";
    EXPECT_GT(body.Velocity().x, 0.0f) << "the slope falling along +x pushes forward";
    EXPECT_NEAR(body.Velocity().y, force.y / body.Mass() * kStep, 0.05f * std::abs(force.y / body.Mass() * kStep));
    EXPECT_GT(glm::length(body.AngularVelocity()), 1e-3f) << "off-centre push turns the body";
}

TEST_F(PhysicalWheelTest, BodyOnTwoWheelsSettlesAtTheSpringEquilibrium) {
    Ground();
    const Bike bike = TwoWheeler(0.75f);

    float lowest = 10.0f;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        lowest = std::min(lowest, bike.object.GetTransform().Position().y);
    }
    EXPECT_NEAR(bike.object.GetTransform().Position().y, kBikeSettledLength + kRadius, 5e-3f);
    EXPECT_NEAR(bike.front._currentLength, kBikeSettledLength, 5e-3f);
    EXPECT_NEAR(bike.rear._currentLength, kBikeSettledLength, 5e-3f);
    EXPECT_TRUE(bike.front.hit() && bike.rear.hit());
    EXPECT_LT(std::abs(bike.body.Velocity().y), 0.02f);
    EXPECT_GT(lowest, kRadius) << "the wheels never sank into the ground";
}

// A slow frame runs many physics steps before the next Update; the spring must push on the
// ground of each step, not on what the frame's first step saw, or a landing between two frames
// meets no spring and the body drops onto (and through) the ground.
TEST_F(PhysicalWheelTest, DroppedBodyLandsOnItsSpringsAtAnyFrameRate) {
    float deepest = 0.0f;
    for (const float frame : {kStep, 0.1f, 0.25f, 0.333f}) {
        TearDown();
        SetUp();
        Ground();
        const Bike bike = TwoWheeler(2.0f);
        float lowest = 10.0f;
        for (float t = 0.0f; t < 8.0f; t += frame) {
            engine->Frame(frame);
            lowest = std::min(lowest, bike.object.GetTransform().Position().y);
        }
        EXPECT_NEAR(bike.object.GetTransform().Position().y, kBikeSettledLength + kRadius, 5e-3f) << frame << " s frames";
        EXPECT_TRUE(bike.front.hit() && bike.rear.hit()) << frame << " s frames";
        // The deepest compression of the landing is the one of one step per frame, within 5 cm.
        if (frame == kStep) deepest = lowest;
        EXPECT_NEAR(lowest, deepest, 0.05f) << frame << " s frames";
    }
}

TEST_F(PhysicalWheelTest, RivalWheelsSenseOnlyOnMultiplesOfTheSettingsInterval) {
    struct Case {
        bool isPlayer;
        int interval;
    };
    for (const Case& c : {Case{false, 4}, Case{false, 3}, Case{true, 4}}) {
        TearDown();
        SetUp();
        GameplaySettings* settings = CommonGameplayFacade::_gameData(engine->ActiveScene());
        ASSERT_NE(settings, nullptr);
        settings->updateWheelEveryFrames = c.interval;
        Ground();
        PhysicalWheel& wheel = Wheel({0, 0.7f, 0}, c.isPlayer);
        float sensed = -1.0f;
        for (int i = 0; i < 12; ++i) {
            // Raise the anchor a little each frame; only a sensing pass sees the new length.
            wheel.GetTransform().SetPosition({0, 0.6f + 0.01f * static_cast<float>(i), 0});
            Frames(1);
            const int64_t frame = engine->GetTime().FrameCount();
            const bool senses = c.isPlayer || frame % c.interval == 0;
            if (senses) sensed = 0.4f + 0.01f * static_cast<float>(i);
            if (sensed < 0) {
                EXPECT_FALSE(wheel.hit()) << "frame " << frame << ": not sensed yet";
                continue;
            }
            EXPECT_NEAR(wheel._currentLength, sensed, 1e-4f) << "frame " << frame << " interval " << c.interval;
        }
    }
}

TEST_F(PhysicalWheelTest, IntervalBelowOneIsReportedAndSensesEveryFrame) {
    CommonGameplayFacade::_gameData(engine->ActiveScene())->updateWheelEveryFrames = 0;
    Ground();
    PhysicalWheel& wheel = Wheel({0, 0.7f, 0}, false);
    Frames(1);
    EXPECT_TRUE(log.Contains("updateWheelEveryFrames is 0"));
    EXPECT_TRUE(wheel.hit());
}

TEST_F(PhysicalWheelTest, SwitchedOffWheelNeitherSensesMovesNorPushes) {
    Ground();
    GameObject& bike = scene().CreateObject("Bike");
    Rigidbody& body = *bike.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    PhysicalWheel& wheel = Wheel({0, 0.7f, 0}, true, &body, &bike.GetTransform());
    Frames(2);
    ASSERT_TRUE(wheel.hit());
    wheel.SetEnabled(false);
    body.SetVelocity({0, 0, 0});
    body.SetAngularVelocity({0, 0, 0});
    const glm::quat spin = wheel.wheelTransform()->LocalRotation();
    wheel.GetTransform().SetPosition({0, 5, 0});
    Frames(3);
    EXPECT_TRUE(wheel.hit()) << "no sensing: the last contact stays";
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f)) << "no push";
    EXPECT_EQ(wheel.wheelTransform()->LocalRotation(), spin) << "no spin";
}

} // namespace
} // namespace vesk
