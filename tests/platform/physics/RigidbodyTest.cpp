/*
 * Checks rigid bodies against values worked out by hand: a test makes bodies through the fixture,
 * sets velocity, force, drag or constraints, runs fixed steps of kDt, then reads the state back.
 * The expected numbers follow the order inside one step, where gravity and forces change the
 * velocity, drag divides it, and the new velocity moves the body. Other tests cover the switches
 * between dynamic and kinematic, transform moves made between steps, mass taken from colliders,
 * refused values, and a body in an engine that was given no physics module.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/Collider.h"
#include "tests/platform/physics/AllocationCount.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace vesk {
namespace {

using Rb = RigidbodyConstraints;

class RigidbodyTest : public test::PhysicsFixture {};

// With kDt at 0.02 s, 50 steps make one second: the speed is 9.81 m/s and the curve gives a drop
// of 4.905 m. The stepped sum is 9.81 · 0.02² · (1 + 2 + … + 50), about 5.003 m, so it runs ahead
// by 0.098 m, just inside the tolerance of 0.099 m.
TEST_F(RigidbodyTest, FreeFallFollowsTheAnalyticCurve) {
    Physics::SetGravity(scene(), {0, -9.81f, 0});
    Rigidbody& rb = SphereBody("Ball", {0, 100, 0});
    Step(50);
    const float t = 50 * kDt;
    EXPECT_NEAR(rb.Velocity().y, -9.81f * t, 1e-3f);
    // Semi-implicit Euler runs ahead of the curve by g·dt·t/2 (1 cm per metre-second here).
    EXPECT_NEAR(rb.Position().y, 100 - 0.5f * 9.81f * t * t, 0.5f * 9.81f * kDt * t + 1e-3f);
    EXPECT_EQ(rb.Position().x, 0.0f);
    EXPECT_EQ(rb.Position().z, 0.0f);

    // Gravity is changed while the ball is moving. Ten steps must add 3 · 10 · 0.02 = 0.6 m/s
    // along z and leave the y speed as it was, which fails if a body keeps the gravity it was
    // created under.
    Physics::SetGravity(scene(), {0, 0, 3});
    const glm::vec3 before = rb.Velocity();
    Step(10);
    EXPECT_NEAR(rb.Velocity().z - before.z, 3 * 10 * kDt, 1e-4f);
    EXPECT_NEAR(rb.Velocity().y, before.y, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndTimeAsNamed) {
    struct Case {
        ForceMode mode;
        float atOnce;     // velocity right after the call
        float afterStep;  // velocity after one step
    };
    const glm::vec3 push(10, 0, 0);
    // Mass 2, no gravity: a force gives F/m·dt, an acceleration a·dt, an impulse J/m, a velocity change Δv.
    for (const Case& c : {Case{ForceMode::Force, 0, 0.1f}, Case{ForceMode::Acceleration, 0, 0.2f},
                          Case{ForceMode::Impulse, 5, 5}, Case{ForceMode::VelocityChange, 10, 10}}) {
        Rigidbody& rb = BoxBody("Box", {0, 0, 0}, glm::vec3(1), 2);
        rb.SetUseGravity(false);
        // The push of 10 on 2 kg gives 10 / 2 · 0.02 = 0.1 m/s as a force and 10 / 2 = 5 m/s as an
        // impulse. The two modes that depend on time must read 0 until a step has run.
        rb.AddForce(push, c.mode);
        EXPECT_NEAR(rb.Velocity().x, c.atOnce, 1e-5f) << static_cast<int>(c.mode);
        Step();
        EXPECT_NEAR(rb.Velocity().x, c.afterStep, 1e-5f) << static_cast<int>(c.mode);
        // A second step without a new call tells a one-step force from one that stays: a force
        // left in place would read 0.2 here instead of 0.1.
        Step();
        EXPECT_NEAR(rb.Velocity().x, c.afterStep, 1e-5f) << "a force lasts one step: " << static_cast<int>(c.mode);
        // The next case puts its box at the same spot, so this one has to be gone before then or
        // the two would overlap and push each other.
        DestroyImmediate(rb.GetGameObject());
    }
}

TEST_F(RigidbodyTest, TorqueModesUseTheInertiaOfTheColliders) {
    struct Case {
        ForceMode mode;
        float atOnce, afterStep;
    };
    // A unit cube of 2 kg has I = m·(1 + 1)/12 = 1/3 about each axis.
    for (const Case& c : {Case{ForceMode::Force, 0, 3 * kDt}, Case{ForceMode::Acceleration, 0, kDt},
                          Case{ForceMode::Impulse, 3, 3}, Case{ForceMode::VelocityChange, 1, 1}}) {
        Rigidbody& rb = BoxBody("Box", {0, 0, 0}, glm::vec3(1), 2);
        rb.SetUseGravity(false);
        // Without angular drag the expected rates are plain torque arithmetic: a torque of 1 over
        // an inertia of 1/3 gives 3 rad/s², so 3 · 0.02 = 0.06 rad/s after one step.
        rb.SetAngularDrag(0);
        rb.AddTorque({0, 1, 0}, c.mode);
        EXPECT_NEAR(rb.AngularVelocity().y, c.atOnce, 1e-4f) << static_cast<int>(c.mode);
        Step();
        EXPECT_NEAR(rb.AngularVelocity().y, c.afterStep, 1e-4f) << static_cast<int>(c.mode);
        DestroyImmediate(rb.GetGameObject());
    }
}

TEST_F(RigidbodyTest, ForceAtAPointAlsoTurnsTheBody) {
    Rigidbody& rb = BoxBody("Box", {0, 0, 0}, glm::vec3(1), 2);
    rb.SetUseGravity(false);
    // The point lies 1 m from the centre, outside the cube's half size of 0.5, so the call takes
    // points off the surface too. The linear part is the same as for a central push: 1 / 2 kg =
    // 0.5 m/s.
    rb.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.Velocity().z, 0.5f, 1e-5f);
    // r × J = (1, 0, 0) × (0, 0, 1) = (0, -1, 0); ω = J / I.
    EXPECT_NEAR(rb.AngularVelocity().y, -3.0f, 1e-4f);
    // The turn adds ω × r to a point's velocity, and r is zero at the centre of mass, so there the
    // point moves exactly as the body does.
    EXPECT_NEAR(glm::length(rb.GetPointVelocity({0, 0, 0}) - rb.Velocity()), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, DragScalesVelocityByOneOverOnePlusDragTimesStep) {
    Rigidbody& rb = BoxBody("Box", {0, 0, 0});
    rb.SetUseGravity(false);
    rb.SetDrag(2);
    rb.SetAngularDrag(3);
    rb.SetVelocity({10, 0, 0});
    rb.SetAngularVelocity({0, 4, 0});
    float v = 10, w = 4;
    for (int i = 0; i < 10; ++i) {
        Step();
        // The factors are multiplied in step by step, as the simulation does, because
        // EXPECT_FLOAT_EQ allows just a few units in the last place. Ten steps take 10 m/s down to
        // 10 / 1.04¹⁰, about 6.76.
        v *= 1 / (1 + 2 * kDt);
        w *= 1 / (1 + 3 * kDt);
    }
    EXPECT_FLOAT_EQ(rb.Velocity().x, v);
    EXPECT_FLOAT_EQ(rb.AngularVelocity().y, w);
}

// A steady speed needs v = (v + g·dt) / (1 + d·dt), which solves to g / d = 4.905. Dividing by the
// drag before adding gravity would settle at about 5.10, so the tolerance also pins the order of
// the two. The 1000 steps are 20 s, long enough for the approach to die out.
TEST_F(RigidbodyTest, UnderGravityDragGivesTerminalSpeedGravityOverDrag) {
    Rigidbody& rb = SphereBody("Ball", {0, 1000, 0});
    rb.SetDrag(2);
    Step(1000);
    EXPECT_NEAR(rb.Velocity().y, -9.81f / 2, 1e-3f);
}

TEST_F(RigidbodyTest, ConstraintsHoldFrozenAxesExactly) {
    Rigidbody& rb = BoxBody("Box", {1, 5, 2});
    rb.SetConstraints(Rb::FreezePositionX | Rb::FreezePositionZ | Rb::FreezeRotation);
    rb.SetVelocity({3, 0, 3});
    EXPECT_EQ(rb.Velocity(), glm::vec3(0)) << "frozen components read and write as 0";
    for (int i = 0; i < 20; ++i) {
        rb.AddForce({50, 0, -50});
        rb.AddTorque({10, 10, 10});
        // The impulse acts half a metre beside the centre of mass, so on a free body it would give
        // both speed along z and a turn about y. Both are frozen here, and the checks below are
        // exact, so no drift is allowed.
        rb.AddForceAtPosition({0, 0, 20}, rb.WorldCenterOfMass() + glm::vec3(0.5f, 0, 0), ForceMode::Impulse);
        Step();
    }
    EXPECT_EQ(rb.Position().x, 1.0f);
    EXPECT_EQ(rb.Position().z, 2.0f);
    EXPECT_NEAR(rb.Position().y, 5 - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f) << "the free axis still falls";
    EXPECT_EQ(rb.Rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(rb.AngularVelocity(), glm::vec3(0));

    // The new set replaces the old one: x, z and rotation come free, and y is frozen while the
    // body is falling at about 3.9 m/s. The height must then stay exactly the same, so that speed
    // may not carry over into the next step.
    rb.SetConstraints(Rb::FreezePositionY);
    const float y = rb.Position().y;
    rb.AddForce({0, 0, 5}, ForceMode::VelocityChange);
    Step(5);
    EXPECT_EQ(rb.Position().y, y);
    EXPECT_NEAR(rb.Position().z, 2 + 5 * 5 * kDt, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Rigidbody& k = BoxBody("Pusher", {0, 0.5f, 0});
    k.SetIsKinematic(true);
    Rigidbody& ball = SphereBody("Ball", {1.2f, 0.5f, 0}, 0.5f);
    ball.SetUseGravity(false);
    Step();
    EXPECT_EQ(k.Position(), glm::vec3(0, 0.5f, 0)) << "no gravity on a kinematic body";

    for (int i = 1; i <= 20; ++i) {
        // Each move is 0.05 m within one step of 0.02 s, so the body should report 0.05 / 0.02 =
        // 2.5 m/s although no velocity was set. That speed comes from the change of the transform.
        k.GetTransform().SetPosition({0.05f * i, 0.5f, 0});
        Step();
        EXPECT_EQ(k.Position(), glm::vec3(0.05f * i, 0.5f, 0)) << "the simulation never moves it";
    }
    EXPECT_NEAR(k.Velocity().x, 0.05f / kDt, 1e-3f);
    EXPECT_GT(ball.Position().x, 1.2f + 0.3f) << "the sweep pushed the ball";
    RaycastHit hit;
    // The pusher has ended at x = 1, so a ray straight down there finds it only if queries use the
    // place it was moved to and not the one it was created at.
    ASSERT_TRUE(Physics::Raycast(scene(), {1.0f, 5, 0}, {0, -1, 0}, 10, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider.Get(), k.GetComponent<BoxCollider>());

    // The target is held until the next step: Position still reads x = 1 right after the call and
    // 5 once the step has run.
    k.MovePosition({5, 0.5f, 0});
    EXPECT_EQ(k.Position(), glm::vec3(1.0f, 0.5f, 0)) << "MovePosition takes effect in the step";
    Step();
    EXPECT_EQ(k.Position(), glm::vec3(5, 0.5f, 0));
}

TEST_F(RigidbodyTest, SwitchingKinematicHoldsTheBodyAndSwitchingBackLetsItMoveOn) {
    Rigidbody& rb = SphereBody("Limb", {0, 10, 0});
    rb.SetVelocity({2, 0, 0});
    Step(5);
    const glm::vec3 held = rb.Position();
    rb.SetIsKinematic(true);
    Step(5);
    EXPECT_EQ(rb.Position(), held) << "neither gravity nor its old velocity moves it";
    EXPECT_EQ(rb.Velocity(), glm::vec3(0));

    rb.SetIsKinematic(false);
    // The velocity is set after the switch back. The old 2 m/s along x must not return, hence the
    // exact check on x below, while the height gains (3 - 0.1962) · 0.02, about 0.056 m.
    rb.SetVelocity({0, 3, 0});
    Step();
    const float vy = 3 - 9.81f * kDt;
    EXPECT_NEAR(rb.Velocity().y, vy, 1e-4f) << "the velocity given with the switch, then gravity";
    EXPECT_NEAR(rb.Position().y, held.y + vy * kDt, 1e-4f);
    EXPECT_EQ(rb.Position().x, held.x);
}

// Ragdoll limbs switch at every landing and take-off: a switch and back reuses what the body
// had in the simulation, and the body still meets what it touched and what queries look for.
TEST_F(RigidbodyTest, SwitchingKinematicAndBackAllocatesNothingOnceWarm) {
    Ground();
    Rigidbody& limb = BoxBody("Limb", {0, 0.5f, 0});
    Rigidbody& top = BoxBody("Top", {0, 1.5f, 0});
    Step(10);
    const auto cycle = [&] {
        limb.SetIsKinematic(true);
        Step();
        limb.SetIsKinematic(false);
        Step();
    };
    // The first cycles may allocate while storage grows to its working size; the count starts
    // after them.
    for (int i = 0; i < 5; ++i) cycle();
    {
        // The counter has its own block so that it spans just the twenty cycles and its two
        // checks, leaving out the raycast below.
        test::AllocationCount count;
        for (int i = 0; i < 20; ++i) cycle();
        EXPECT_EQ(count.News(), 0u);
        EXPECT_EQ(count.BulletBlocks(), 0u);
    }
    EXPECT_NEAR(limb.Position().y, 0.5f, 0.02f) << "it still rests on the ground";
    EXPECT_NEAR(top.Position().y, 1.5f, 0.02f) << "and still carries the box on it";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {-5, 0.5f, 0}, {1, 0, 0}, 10, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider.Get(), limb.GetComponent<BoxCollider>());
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
    Rigidbody& rb = SphereBody("Ball", {0, 10, 0});
    Step(10);
    const glm::vec3 v = rb.Velocity();
    // The write to the transform is picked up by the next step, which moves the body on from there
    // with its old speed: after ten steps that is -1.962 m/s, one more makes it -2.158, and the
    // ball ends about 0.043 m below 20.
    rb.GetTransform().SetPosition({4, 20, 0});
    Step();
    EXPECT_NEAR(rb.Position().x, 4, 1e-5f);
    EXPECT_NEAR(rb.Position().y, 20 + (v.y - 9.81f * kDt) * kDt, 1e-4f);
    rb.SetPosition({-4, 20, 0});
    rb.MovePosition({8, 30, 0}); // the later call wins
    Step();
    EXPECT_NEAR(rb.Position().x, 8, 1e-5f);
    // The wide tolerance leaves room for the fall within this step, about 0.047 m at the speed the
    // ball has by now.
    EXPECT_NEAR(rb.Position().y, 30, 0.1f);
}

// The volumes weigh 1 and 3 and sit at heights 0 and 3, so the centre is (1 · 0 + 3 · 3) / 4 =
// 2.25. The trigger is large and 20 m down so that counting it would shift the result far beyond
// the tolerance.
TEST_F(RigidbodyTest, CenterOfMassFollowsTheSolidCollidersAtUniformDensity) {
    GameObject& o = scene().CreateObject("Body");
    o.GetTransform().SetPosition({10, 0, 0});
    auto* low = o.AddComponent<BoxCollider>(); // 1 m³ at the origin
    GameObject& top = scene().CreateObject("Top", &o.GetTransform());
    top.GetTransform().SetLocalPosition({0, 3, 0});
    top.AddComponent<BoxCollider>()->SetSize({1, 1, 3}); // 3 m³ three metres up
    auto* trigger = o.AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(5);
    trigger->SetCenter({0, -20, 0});
    // The body is added last, so it has to find the colliders that are already there, including
    // the one on the child object.
    auto* rb = o.AddComponent<Rigidbody>();
    EXPECT_NEAR(glm::length(rb->CenterOfMass() - glm::vec3(0, 2.25f, 0)), 0, 1e-4f) << "triggers weigh nothing";
    EXPECT_NEAR(glm::length(rb->WorldCenterOfMass() - glm::vec3(10, 2.25f, 0)), 0, 1e-4f);
    EXPECT_EQ(low->AttachedRigidbody(), rb);
    EXPECT_EQ(top.GetComponent<BoxCollider>()->AttachedRigidbody(), rb);

    rb->SetUseGravity(false);
    rb->SetAngularVelocity({0, 0, 1});
    // Ten steps at 1 rad/s turn the body by 0.2 rad. Turning about the object's origin instead
    // would carry the centre of mass about 0.45 m sideways.
    Step(10);
    EXPECT_NEAR(glm::length(rb->WorldCenterOfMass() - glm::vec3(10, 2.25f, 0)), 0, 1e-3f) << "it turns about its centre of mass";
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFalloffWithinItsRadius) {
    Rigidbody& near = BoxBody("Near", {3, 0, 0});
    Rigidbody& far = BoxBody("Far", {0, 0, 7});
    for (Rigidbody* rb : {&near, &far}) rb->SetUseGravity(false);
    // Near is 3 m from the blast with a radius of 6, so it gets 10 · (1 - 3 / 6) = 5. The distance
    // runs to its centre; measured to its nearest face at 2.5 m the result would be about 5.8.
    for (Rigidbody* rb : {&near, &far}) rb->AddExplosionForce(10, {0, 0, 0}, 6, 0, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(near.Velocity() - glm::vec3(5, 0, 0)), 0, 1e-4f);
    EXPECT_EQ(far.Velocity(), glm::vec3(0)) << "beyond the radius";

    Rigidbody& lifted = BoxBody("Lifted", {0, 0, -3});
    lifted.SetUseGravity(false);
    // A radius of 0 means full strength at any distance. The upwards value of 3 acts as if the
    // blast sat 3 m lower: from (0, -3, 0) to the box the direction is (0, 3, -3) / √18, so its y
    // part is √0.5 and the lift about 7.07.
    lifted.AddExplosionForce(10, {0, 0, 0}, 0, 3, ForceMode::VelocityChange);
    EXPECT_NEAR(glm::length(lifted.Velocity()), 10, 1e-4f) << "no falloff without a radius";
    EXPECT_NEAR(lifted.Velocity().y, 10 * std::sqrt(0.5f), 1e-4f) << "the upwards modifier lifts";
}

TEST_F(RigidbodyTest, SwitchingOffKeepsTheVelocityForLater) {
    Rigidbody& rb = BoxBody("Box", {0, 0, 0});
    rb.SetUseGravity(false);
    rb.SetVelocity({1, 2, 3});
    // An inactive object has no body in the world, so the velocity has to be kept by the
    // component, which hands it back when the object is switched on.
    rb.GetGameObject().SetActive(false);
    EXPECT_EQ(world().BodyCount(), 0);
    EXPECT_EQ(rb.Velocity(), glm::vec3(1, 2, 3));
    Step(5);
    EXPECT_EQ(rb.Position(), glm::vec3(0));
    rb.GetGameObject().SetActive(true);
    Step();
    EXPECT_NEAR(glm::length(rb.Position() - glm::vec3(1, 2, 3) * kDt), 0, 1e-5f);
}

TEST_F(RigidbodyTest, BadValuesAreRefusedNamingTheObject) {
    Rigidbody& rb = BoxBody("Crate", {0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own case: a comparison such as mass <= 0 is false for it, so a plain range
    // check would let it through.
    for (float mass : {0.0f, -1.0f, nan}) EXPECT_THROW(rb.SetMass(mass), Error) << mass;
    EXPECT_THROW(rb.SetDrag(-0.1f), Error);
    EXPECT_THROW(rb.SetAngularDrag(nan), Error);
    try {
        rb.SetMass(-2);
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("'Crate'"), std::string::npos) << e.what();
    }
    // A refused value must leave the earlier one in place, both for the mass here and for the box
    // size below.
    EXPECT_EQ(rb.Mass(), 1.0f);
    auto* box = rb.GetComponent<BoxCollider>();
    EXPECT_THROW(box->SetSize({1, -1, 1}), Error);
    EXPECT_EQ(box->Size(), glm::vec3(1));
}

// This uses a plain engine instead of the fixture. A velocity that is set is stored and read back,
// while a force has nothing to act through: the change of 100 m/s leaves no trace.
TEST(RigidbodyWithoutPhysics, KeepsItsDataAndMovesNothing) {
    auto engine = test::MakeEngine();
    GameObject& o = engine->ActiveScene().CreateObject("Box");
    auto* rb = o.AddComponent<Rigidbody>();
    rb->SetVelocity({1, 0, 0});
    rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    engine->RunFrames(10);
    EXPECT_EQ(rb->Velocity(), glm::vec3(1, 0, 0));
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(0));
    EXPECT_THROW(Physics::Raycast(engine->ActiveScene(), {0, 0, 0}, {0, -1, 0}), Error)
        << "queries need the engine's physics module";
}

} // namespace
} // namespace vesk
