/*
 * Checks how a wheel's rim turns: with the body's forward speed while the wheel touches the
 * ground, easing off when contact or the wheel is lost, and not at all without its references.
 * SetUp places a weightless body over a slab with a sensing wheel and a rim below it. SpinAt sets
 * the speed, runs one frame and returns the spin, so each reading belongs to a known speed.
 * Contact is lost and regained by moving the body up and down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "ride/PhysicalWheel.h"
#include "ride/WheelSpin.h"
#include "tests/ride/RideFixture.h"
#include "tests/ride/RiderRig.h"

namespace vesk {
namespace {

constexpr float kRadius = 0.2f; // the rig's wheel sphere is 0.4 m across

// A body facing +x without gravity, a sensing wheel under it and a rim beside the wheel's mesh.
class WheelSpinTest : public test::RideFixture {
protected:
    WheelSpinTest() : RideFixture("wheelspin") {}

    void SetUp() override {
        RideFixture::SetUp();
        test::AddGroundSlab(scene(), -500, 500);
        GameObject& root = scene().CreateObject("Bike");
        // Without gravity the body holds this height, at which the wheel reaches the slab. The
        // spin-down test returns to it to restore contact.
        root.GetTransform().SetPosition({0, 0.5f, 0});
        // Turns the body's forward axis, local +z, onto world +x, so the forward speed is simply
        // the x velocity. Freezing the rotation keeps it that way.
        root.GetTransform().SetEulerAngles({0, 90, 0});
        body = root.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        wheel = &test::AddWheel(scene(), root.GetTransform().Position(), true, nullptr, &root.GetTransform());
        GameObject& rimObject = scene().CreateObject("Rim", &wheel->GetTransform());
        rim = rimObject.AddComponent<WheelSpin>();
        rim->_wheel = wheel;
        rim->_body = body;
    }

    // Runs one frame at forward speed `v` (m/s) and returns the rim's spin.
    float SpinAt(float v) {
        // Set anew for each frame, so whatever a step does to the speed cannot add up over a
        // series of calls.
        body->SetVelocity({v, 0, 0});
        Frames(1);
        return rim->Spin();
    }

    Rigidbody* body = nullptr;
    PhysicalWheel* wheel = nullptr;
    WheelSpin* rim = nullptr;
};

TEST_F(WheelSpinTest, OnTheGroundTheRimRollsWithTheForwardSpeedUpToItsLimit) {
    struct Case {
        float speed, spin; // m/s, degrees/s
    };
    const float limit = rim->_maxSpin;
    // At 1 m/s a wheel of 0.2 m radius turns 1 / 0.2 = 5 rad/s, about 286.5 degrees/s or 5.73
    // degrees a frame. At 90 m/s it would need about 25783 degrees/s, so the limit applies, with
    // the sign of the direction kept.
    for (const Case c : {Case{1.0f, glm::degrees(1.0f / kRadius)}, Case{-2.0f, glm::degrees(-2.0f / kRadius)},
                         Case{0.0f, 0.0f}, Case{90.0f, limit}, Case{-90.0f, -limit}}) {
        SCOPED_TRACE(c.speed);
        const float before = rim->Angle();
        EXPECT_NEAR(SpinAt(c.speed), c.spin, 0.05f);
        // Takes the shorter way round, so a wrap at 360 does no harm: 358 to 4 reads as 6. This
        // holds only up to half a turn a frame, so the spin limit must stay below 9000 degrees/s.
        const float turned = std::remainder(rim->Angle() - before, 360.0f);
        EXPECT_NEAR(turned, c.spin * kStep, 0.01f);
    }
    // The rim turns about the axle and sits on the wheel centre that the suspension placed.
    SpinAt(5.0f);
    const glm::quat q = rim->GetTransform().LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(q)), rim->Angle(), 0.05f);
    // A quaternion may state its axis either way round, so only the line of the axle is checked.
    EXPECT_NEAR(std::abs(glm::axis(q).x), 1.0f, 1e-4f);
    ASSERT_NE(wheel->wheelTransform(), nullptr);
    EXPECT_NEAR(glm::length(rim->GetTransform().Position() - wheel->wheelTransform()->Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(rim->GetTransform().Position().y, kRadius, 1e-3f) << "the wheel centre stands one radius over the ground";
}

TEST_F(WheelSpinTest, OffTheGroundOrSwitchedOffTheWheelSpinsDown) {
    const float rolling = SpinAt(2.0f);
    // 2 m/s over 0.2 m is 10 rad/s, about 573 degrees/s.
    ASSERT_GT(rolling, 500.0f);
    // Lifts the wheel out of reach of the slab but keeps the x the body has rolled to.
    body->GetTransform().SetPosition({body->GetTransform().Position().x, 30, 0});
    float last = SpinAt(2.0f);
    EXPECT_NEAR(last, rolling * (1.0f - rim->_spinDown * kStep), 0.5f) << "eases down although the body still moves";
    for (int i = 0; i < 100; ++i) last = SpinAt(2.0f);
    EXPECT_LT(last, rolling * 0.1f);

    body->GetTransform().SetPosition({body->GetTransform().Position().x, 0.5f, 0});
    // Back on the ground the full rolling spin returns within one frame; only slowing down is
    // gradual.
    ASSERT_NEAR(SpinAt(2.0f), rolling, 0.05f);
    wheel->SetEnabled(false);
    EXPECT_LT(SpinAt(2.0f), rolling) << "a wrecked rider's wheel no longer rolls with the body";
}

TEST_F(WheelSpinTest, MissingWheelOrBodyIsReportedAndTheRimStandsStill) {
    GameObject& loose = scene().CreateObject("Loose");
    WheelSpin& spin = *loose.AddComponent<WheelSpin>();
    spin._body = body;
    Frames(2);
    EXPECT_TRUE(log.Contains("WheelSpin on 'Loose': _wheel is not set; the rim stands still"));
    EXPECT_EQ(spin.Angle(), 0.0f);
    scene().Destroy(*body);
    SpinAt(2.0f);
    const float angle = rim->Angle();
    Frames(2);
    // Compared exactly, so even a rim that was still slowly easing out would fail.
    EXPECT_EQ(rim->Angle(), angle) << "a rim whose body is gone stands still";
}

} // namespace
} // namespace vesk
