/*
 * Drives a rider through physics frames and checks landing, take-off, the limits on speed and
 * pitch in the air, death and missing parts, then the wings' scale component by itself. The rider
 * tests build their scene from Ground, Rig and Finger, step time with Frames, and then read the
 * unit's fields and the bodies it steers. Two sensing wheels report contact while a capsule
 * carries the body, so the height passed to Rig decides whether a test starts grounded or
 * airborne. Loops over cases call TearDown and SetUp for each case, so no case inherits the scene,
 * the win or the progress of the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/animator/Animator.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "progression/GameProgressionDatabase.h"
#include "ride/EzyScale.h"
#include "ride/InputController.h"
#include "ride/PhysicalWheel.h"
#include "ride/Unit.h"
#include "tests/ride/RideFixture.h"
#include "tests/ride/RiderRig.h"

namespace vesk {
namespace {

// Root, wings, model and limbs start on this layer. It must differ from 0, because the death test
// takes layer 0 as the sign that they were moved.
constexpr int kRiderLayer = 5;
// Height at which the body rests on its riding collider, both wheels within reach of the ground.
constexpr float kRestHeight = 0.35f;

// Counts the landing and take-off hooks while keeping what the unit does in them.
class CountingUnit : public Unit {
public:
    // A start on the ground also counts as one landing, while a start in the air is no jump.
    int landings = 0;
    int jumps = 0;

protected:
    void OnGrounded() override {
        Unit::OnGrounded();
        ++landings;
    }
    void OnJump() override {
        // The base hook runs before the count goes up, so a test that sees the number change can
        // check the wings and the ragdoll in the same frame.
        Unit::OnJump();
        ++jumps;
    }
};

class UnitTest : public test::RideFixture {
protected:
    UnitTest() : RideFixture("unit") {}

    // A flat slab with its top face at y = 0, spanning x in [fromX, toX].
    void Ground(float fromX = -1000.0f, float toX = 1000.0f) { test::AddGroundSlab(scene(), fromX, toX); }
    // The wheels only sense the ground here: the riding collider carries the body, so contact
    // follows the body's height exactly instead of the suspension's bounce.
    PhysicalWheel& Wheel(Transform& parent, float ahead) { return test::AddSensingWheel(scene(), parent, ahead); }

    // A body facing along the track (its forward, local +z, turned onto world +x, so that its
    // Euler x angle is the pitch) on two wheels one metre ahead and behind, its anchors `height`
    // above y = 0, with wings, an animator, suspension targets and a two-limb ragdoll.
    CountingUnit& Rig(float height, float minVelocity = 0.0f) {
        GameObject& root = scene().CreateObject("Rider");
        root.SetLayer(kRiderLayer);
        root.GetTransform().SetPosition({0, height, 0});
        root.GetTransform().SetEulerAngles({0, 90, 0});
        Rigidbody& body = *root.AddComponent<Rigidbody>();
        // A push of 10000 N over one 0.02 s step adds 200 / kMass m/s, so the landing test's bound
        // of 0.5 m/s needs a mass below 400.
        body.SetMass(kMass);
        // The body keeps its lane and its attitude; the pitch test frees it in the air.
        body.SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
        CountingUnit& unit = *root.AddComponent<CountingUnit>();
        // The parts are wired before the first frame runs, since a unit that finds no body or
        // wheels switches itself off.
        unit._body = &body;
        unit._minVelocity = minVelocity;
        // The front wheel passes the end of a slab first; the rear one follows two metres later.
        unit._frontWheel = &Wheel(root.GetTransform(), 1);
        unit._rearWheel = &Wheel(root.GetTransform(), -1);

        GameObject& wings = scene().CreateObject("Wings", &root.GetTransform());
        wings.SetLayer(kRiderLayer);
        wings.SetActive(false); // shut until the first take-off
        EzyScale& scale = *wings.AddComponent<EzyScale>();
        // This is an amount added to the initial scale, not a final size: the wings open to the
        // initial scale plus 0.5.
        scale._to = 0.5f;
        scale._duration = 5;
        unit._wings = &scale;

        GameObject& model = scene().CreateObject("Model", &root.GetTransform());
        model.SetLayer(kRiderLayer);
        Animator& animator = *model.AddComponent<Animator>();
        // The spelling has to match the name the unit writes to, because the wheel spin test reads
        // the multiplier back through it.
        animator.AddParameter("SpiningSpeed", AnimatorParameterType::Float);
        unit._animator = &animator;
        // Bare targets with no offset of their own; the unit has to bring them onto the wheel
        // transforms, which the drop test measures.
        unit._frontSuspensionIK = &scene().CreateObject("FrontIK", &model.GetTransform()).GetTransform();
        unit._rearSuspensionIK = &scene().CreateObject("RearIK", &model.GetTransform()).GetTransform();
        MeshRenderer& mesh = *model.AddComponent<MeshRenderer>();
        unit._skinnedMesh = &mesh;
        CapsuleCollider& capsule = *model.AddComponent<CapsuleCollider>();
        // Lying along the track with a radius of 0.35 m, the capsule rests on y = 0 with its
        // centre at 0.35. That is why kRestHeight serves both as the radius and as the start
        // height of the grounded tests.
        capsule.SetDirection(CapsuleDirection::Z);
        capsule.SetRadius(kRestHeight);
        capsule.SetHeight(2.0f);
        unit._capsuleCollider = &capsule;
        BoxCollider& wreck = *model.AddComponent<BoxCollider>();
        wreck.SetIsTrigger(true);
        // Off while the rider lives; death switches the capsule off and this box on.
        wreck.SetEnabled(false);
        unit._boxCollider = &wreck;

        RagdollController& ragdoll = *model.AddComponent<RagdollController>();
        for (int i = 0; i < 2; ++i) {
            GameObject& limb = scene().CreateObject("Limb", &model.GetTransform());
            limb.SetLayer(kRiderLayer);
            GameObject& pose = scene().CreateObject("Pose", &model.GetTransform());
            Rigidbody& limbBody = *limb.AddComponent<Rigidbody>();
            // Without gravity a limb's speed after death is that of the push alone, so it can be
            // compared with the push force directly.
            limbBody.SetUseGravity(false);
            ragdoll.muscles.push_back({&pose.GetTransform(), &limbBody, 0.3f, 0.2f});
            unit._ragdollBodies.push_back(&limbBody);
        }
        // Leaves an empty slot between the limbs, so death has to cope with a missing body. The
        // limbs are therefore found at index 0 and 2.
        unit._ragdollBodies.insert(unit._ragdollBodies.begin() + 1, Ref<Rigidbody>{});
        unit._ragdoll = &ragdoll;
        return unit;
    }

    // An input controller that is not updated from the device, so tests set the finger.
    InputController& Finger(Unit& unit, bool touching) {
        // Having an input controller is what makes the unit the player's. Tests that want a rival
        // simply don't call this.
        InputController& input = *scene().CreateObject("Input").AddComponent<InputController>();
        input.SetEnabled(false);
        input.isTouching = touching;
        unit._inputController = &input;
        return input;
    }
};

TEST_F(UnitTest, DropOntoTheGroundLandsOnceAndGluesTheTargets) {
    Ground();
    CountingUnit& unit = Rig(1.0f);
    Frames(1);
    EXPECT_FALSE(unit.isGrounded());
    EXPECT_EQ(unit.jumps, 0) << "starting in the air is no take-off";
    int landedAt = -1;
    // The body has 0.65 m to fall at most, about 0.36 s or 18 frames under normal gravity. The
    // bound of 300 turns a missed landing into a failure instead of an endless loop.
    for (int i = 0; i < 300 && landedAt < 0; ++i) {
        Frames(1);
        if (unit.landings > 0) landedAt = i;
    }
    ASSERT_GE(landedAt, 0);
    EXPECT_TRUE(unit.isGrounded());
    // Level ground counts as downhill: the landing push (10000 N forward for one step, 1 m/s here).
    Frames(1);
    EXPECT_GT(unit.unitBody()->Velocity().x, 0.5f);
    // A long rest on the slab would expose contact that flickers, since each change would raise
    // one of the counts.
    Frames(300);
    EXPECT_EQ(unit.landings, 1);
    EXPECT_EQ(unit.jumps, 0);
    EXPECT_FALSE(unit.IsInAir());
    EXPECT_TRUE(unit._prevIsGrounded);
    const RagdollController& ragdoll = *unit._ragdoll;
    EXPECT_TRUE(ragdoll.Enabled());
    EXPECT_FLOAT_EQ(ragdoll.mappingWeight, CommonGameplayFacade::_gameData(engine->ActiveScene())->bodyJellyFactor);
    EXPECT_FLOAT_EQ(ragdoll.blendTime, 0.0f);
    // World positions are compared because the targets hang under the model and the wheels under
    // the root.
    const glm::vec3 front = unit._frontWheel->wheelTransform()->Position();
    EXPECT_NEAR(glm::length(unit._frontSuspensionIK->Position() - front), 0.0f, 1e-4f);
    const glm::vec3 rear = unit._rearWheel->wheelTransform()->Position();
    EXPECT_NEAR(glm::length(unit._rearSuspensionIK->Position() - rear), 0.0f, 1e-4f);
}

TEST_F(UnitTest, LeavingTheEdgeTakesOffOnceWhenTheFirstWheelLosesContact) {
    Ground(-50, 5);
    // At the minimum speed of 10 m/s a frame covers 0.2 m. The front wheel runs off the slab when
    // the body is at x = 4 and the rear one when it is at x = 6, about ten frames later.
    CountingUnit& unit = Rig(kRestHeight, 10);
    int takeOffs = 0;
    for (int i = 0; i < 200; ++i) {
        // Comparing the count around each single frame makes the checks below run in the very
        // frame of the take-off, while the rear wheel still touches.
        const int before = unit.jumps;
        Frames(1);
        if (unit.jumps == before) continue;
        ++takeOffs;
        EXPECT_FALSE(unit._frontWheel->hit());
        EXPECT_TRUE(unit._rearWheel->hit()) << "one wheel off the ground is already airborne";
        EXPECT_TRUE(unit.IsInAir());
        EXPECT_TRUE(unit._wings->GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(unit._wings->_desiredScale, unit._wings->_initialScale + 0.5f);
        const RagdollController& ragdoll = *unit._ragdoll;
        EXPECT_FALSE(ragdoll.Enabled());
        EXPECT_FLOAT_EQ(ragdoll.mappingWeight, 0.0f);
        EXPECT_FLOAT_EQ(ragdoll.blendTime, CommonGameplayFacade::_gameData(engine->ActiveScene())->airBendTime);
    }
    // The rear wheel leaves the slab as well, but by then the unit is already airborne, so that
    // must not count as a second jump.
    EXPECT_EQ(takeOffs, 1);
    EXPECT_EQ(unit.landings, 1) << "the start on the ground";
    EXPECT_GT(unit.GetTransform().Position().x, 5.0f);
}

TEST_F(UnitTest, LandingVibratesOnlyForThePlayerInAnOldScene) {
    struct Case {
        bool player;
        float sceneAge;
        std::size_t pulses;
    };
    for (const Case& c : {Case{true, 10, 1}, Case{true, 0, 0}, Case{false, 10, 0}}) {
        TearDown();
        SetUp();
        GameProgressionDatabase& db = *CommonGameplayFacade::_db(engine->ActiveScene());
        // Dates the load back so that the scene has the wanted age. In the case with age 0 the
        // landing comes a fraction of a second after loading and still has to stay silent.
        db.SetTimeOfSceneLoad(engine->GetTime().GameTime() - c.sceneAge);
        Ground();
        CountingUnit& unit = Rig(1);
        if (c.player) Finger(unit, true);
        engine->GetHaptics().ClearRecorded();
        Frames(100);
        // Without this check the two cases that expect no pulse would also pass if the unit never
        // landed.
        ASSERT_EQ(unit.landings, 1);
        EXPECT_EQ(engine->GetHaptics().Recorded().size(), c.pulses) << c.player << " " << c.sceneAge;
    }
}

TEST_F(UnitTest, VelocityIsClampedInTheAir) {
    enum class Who { Rival, FingerDown, FingerUp, FingerUpNoGas };
    struct Case {
        Who who;
        bool win;
        float maxFall;
        glm::vec3 start, expected;
    };
    // One step of 25 m/s² gives 25 × 0.02 = 0.5 m/s, which the cases moving upward expect on top
    // of their forward speed.
    const float rise = 25.0f * kStep;
    // The lift to the minimum of 40 comes before the gain: {5, 10, 0} becomes 40 and then 40.5,
    // while the other order would end at 40. After a win, or with the finger up while gas needs a
    // touch, the 5 m/s is left alone.
    const Case cases[] = {
        {Who::Rival, false, 60, {50, -80, 3}, {50, -60, 3}},
        {Who::Rival, false, -60, {50, -80, 0}, {50, -60, 0}}, // the limit's sign is ignored
        {Who::Rival, false, 60, {5, -10, 0}, {40, -10, 0}},
        {Who::Rival, false, 60, {50, 10, 0}, {50 + rise, 10, 0}},
        {Who::Rival, false, 60, {5, 10, 0}, {40 + rise, 10, 0}},
        {Who::Rival, true, 60, {5, -10, 0}, {5, -10, 0}},
        {Who::FingerDown, false, 60, {5, -10, 0}, {40, -10, 0}},
        {Who::FingerDown, true, 60, {5, -10, 0}, {5, -10, 0}},
        {Who::FingerUp, false, 60, {5, -10, 0}, {5, -10, 0}},
        {Who::FingerUpNoGas, false, 60, {5, -10, 0}, {40, -10, 0}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // No ground is built here, so the wheels have nothing to sense and the unit counts as
        // airborne.
        CountingUnit& unit = Rig(100, 40);
        unit._maxFallingVelocity = c.maxFall;
        Rigidbody& body = *unit.unitBody();
        // With gravity on, one step would turn a fall of -10 into about -10.2 and blur what the
        // unit itself did.
        body.SetUseGravity(false);
        body.SetConstraints(RigidbodyConstraints::None); // the sideways speed passes through
        if (c.who != Who::Rival) Finger(unit, c.who == Who::FingerDown);
        // When set, the player keeps the minimum speed only while touching. A rival has it set too
        // and gets the minimum regardless.
        unit._gasWhenTouch = c.who != Who::FingerUpNoGas;
        if (c.win) Win();
        // The unit starts up in this frame, so that the velocity set next is judged after exactly
        // one ordinary step.
        Frames(1);
        body.SetVelocity(c.start);
        Frames(1);
        EXPECT_NEAR(glm::length(body.Velocity() - c.expected), 0.0f, 1e-3f)
            << static_cast<int>(c.who) << " win " << c.win << " start " << c.start.x << "," << c.start.y;
    }
}

TEST_F(UnitTest, CoastingDragNeedsTheFingerUpForLongOnTheGround) {
    Ground();
    CountingUnit& unit = Rig(kRestHeight);
    InputController& input = Finger(unit, true);
    Frames(150);
    ASSERT_TRUE(unit.isGrounded());
    Rigidbody& body = *unit.unitBody();
    EXPECT_FLOAT_EQ(body.Drag(), 0.0f);
    input.isTouching = false;
    Frames(15); // 0.3 s up
    EXPECT_FLOAT_EQ(body.Drag(), 0.0f);
    // The two checks bracket the delay: 22 frames up (0.44 s) is too short and 23 (0.46 s) is
    // enough. A change to the step or the delay moves these frame counts.
    Frames(7); // 0.44 s
    EXPECT_FLOAT_EQ(body.Drag(), 0.0f);
    Frames(1); // 0.46 s
    EXPECT_FLOAT_EQ(body.Drag(), Unit::kCoastDrag);
    // A single touched frame clears both the drag and the timer, so the next release counts from
    // zero again.
    input.isTouching = true;
    Frames(1);
    EXPECT_FLOAT_EQ(body.Drag(), 0.0f);
    EXPECT_FLOAT_EQ(unit._lastTouchTimer, 0.0f);

    // In the air the drag stays off however long the finger is up.
    input.isTouching = false;
    body.SetPosition({0, 50, 0});
    // Two seconds of falling cost about 20 of the 50 metres, so the body is still airborne long
    // after the delay has passed.
    Frames(100);
    ASSERT_FALSE(unit.isGrounded());
    EXPECT_FLOAT_EQ(body.Drag(), 0.0f);
}

TEST_F(UnitTest, PitchEasesTheShorterWayInTheAir) {
    // Degrees lie on a circle, so 350 to 10 is a gap of +20 and a tenth of it leads to 352. From
    // 60 to 300 the gap is -120, not +240, which gives 48.
    struct Case {
        float start, target, expected;
    };
    // One frame closes 5 × 0.02 = a tenth of the gap.
    for (const Case& c : {Case{30, 0, 27}, Case{350, 10, 352}, Case{10, 350, 8}, Case{60, 300, 48}}) {
        TearDown();
        SetUp();
        CountingUnit& unit = Rig(100);
        Rigidbody& body = *unit.unitBody();
        body.SetUseGravity(false);
        body.SetConstraints(RigidbodyConstraints::None);
        unit._targetAngleX = c.target;
        Frames(1);
        // Set after the first frame, which would already have eased the angle towards the target.
        body.SetRotation(Transform::EulerToQuat({c.start, 0, 0}));
        Frames(1);
        const glm::vec3 euler = Transform::QuatToEuler(body.Rotation());
        EXPECT_NEAR(euler.x, c.expected, 1e-2f) << c.start << " -> " << c.target;
        // Spin picked up in the air is taken away every frame.
        body.SetAngularVelocity({1, 0, 2});
        Frames(1);
        EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-5f);
    }
}

TEST_F(UnitTest, WheelSpinEasesToZeroInTheAirOrAfterTheWin) {
    struct Case {
        bool grounded, win;
        float expected;
    };
    // From 1, a single 0.02 s frame takes off 0.08, a rate of 4 per second. On the ground before
    // the win the multiplier is left as it is.
    for (const Case& c : {Case{true, false, 1.0f}, Case{false, false, 0.92f}, Case{true, true, 0.92f}}) {
        TearDown();
        SetUp();
        Ground();
        CountingUnit& unit = Rig(c.grounded ? kRestHeight : 100);
        // Without gravity the body keeps the height it was built at, and with it the contact state
        // the case asks for.
        unit.unitBody()->SetUseGravity(false);
        Frames(5);
        ASSERT_EQ(unit.isGrounded(), c.grounded);
        // Set only now, because the settling frames would already have eased it in the airborne
        // case.
        unit._spiningSpeedMultiplier = 1;
        if (c.win) Win();
        Frames(1);
        EXPECT_NEAR(unit._spiningSpeedMultiplier, c.expected, 1e-5f) << c.grounded << c.win;
        EXPECT_FLOAT_EQ(unit._animator->GetFloat("SpiningSpeed"), unit._spiningSpeedMultiplier);
    }
}

TEST_F(UnitTest, DeathHappensOnceAndFlingsTheLimbsToOneSide) {
    Ground();
    CountingUnit& unit = Rig(kRestHeight);
    Frames(50);
    int deaths = 0;
    unit.Dead.Subscribe([&] {
        ++deaths;
        EXPECT_TRUE(unit._isDead) << "raised after the death took effect";
        EXPECT_FALSE(unit.Enabled());
    });
    // Drops whatever was recorded while the rider settled, so the pulse counted below is the one
    // from death.
    engine->GetHaptics().ClearRecorded();
    unit.Death();
    // The second call must change nothing: neither another event nor another pulse.
    unit.Death();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine->GetHaptics().Recorded().size(), 1u);
    EXPECT_FALSE(unit._frontWheel->Enabled());
    EXPECT_FALSE(unit._rearWheel->Enabled());
    EXPECT_EQ(unit.unitBody()->Constraints(), RigidbodyConstraints::None);
    EXPECT_FLOAT_EQ(unit.unitBody()->Mass(), 1.0f);
    EXPECT_FALSE(unit._capsuleCollider->Enabled());
    EXPECT_TRUE(unit._boxCollider->Enabled());
    for (const GameObject* o : {&unit.GetGameObject(), &unit._wings->GetGameObject(), &unit._ragdollBodies[0]->GetGameObject()})
        EXPECT_EQ(o->Layer(), 0) << o->Name();
    const RagdollController& ragdoll = *unit._ragdoll;
    EXPECT_EQ(ragdoll.State(), RagdollState::Dead);
    EXPECT_FLOAT_EQ(ragdoll.mappingWeight, 1.0f);
    // The controller's overall muscle weight falls to 0.05 while the weights of the single muscles
    // go up to 1.
    EXPECT_FLOAT_EQ(ragdoll.muscleWeight, 0.05f);
    for (const RagdollMuscle& m : ragdoll.muscles) {
        EXPECT_FLOAT_EQ(m.muscleWeight, 1.0f);
        EXPECT_FLOAT_EQ(m.mappingWeight, 1.0f);
    }

    // The push reaches the limbs' velocities only once a step has run.
    Frames(1);
    const GameplaySettings& settings = *CommonGameplayFacade::_gameData(engine->ActiveScene());
    const float p = settings.deathPushForce;
    const glm::vec3 first = unit._ragdollBodies[0]->Velocity();
    EXPECT_NEAR(first.x, 0.8f * p, 1e-2f);
    EXPECT_NEAR(first.y, p, 1e-2f);
    // The sideways part may go either way, so only its size is checked here; the next line makes
    // sure both limbs share the sign.
    EXPECT_NEAR(std::abs(first.z), p, 1e-2f);
    EXPECT_NEAR(glm::length(unit._ragdollBodies[2]->Velocity() - first), 0.0f, 1e-2f) << "both limbs to the same side";
    EXPECT_GT(glm::length(unit._ragdollBodies[0]->AngularVelocity()), 0.0f);

    // The unit's own step has stopped: no fall clamp any more.
    unit.unitBody()->SetPosition({0, 100, 0});
    unit.unitBody()->SetVelocity({0, -200, 0});
    Frames(1);
    // One step of gravity adds only about 0.2 m/s, so any value near -200 shows the speed was not
    // cut.
    EXPECT_LT(unit.unitBody()->Velocity().y, -100.0f);

    // The rider fades to grey.
    Frames(static_cast<int>(settings.grayDeathDuration / kStep) + 2);
    const Color color = unit._skinnedMesh->material.color;
    EXPECT_NEAR(color.r, settings.grayDeathColor.r, 1e-4f);
    EXPECT_NEAR(color.g, settings.grayDeathColor.g, 1e-4f);
    EXPECT_NEAR(color.b, settings.grayDeathColor.b, 1e-4f);
    EXPECT_NEAR(color.a, settings.grayDeathColor.a, 1e-4f);
    EXPECT_EQ(deaths, 1);
}

TEST_F(UnitTest, MissingBodyOrWheelsIsReportedAndSwitchesTheUnitOff) {
    // Nothing is wired, so one message has to name all three required fields, in this order.
    Unit& unit = *scene().CreateObject("Broken").AddComponent<Unit>();
    Frames(2);
    EXPECT_TRUE(log.Contains("Unit on 'Broken': missing _body _frontWheel _rearWheel"));
    EXPECT_FALSE(unit.Enabled());
}

TEST_F(UnitTest, EzyScaleEasesOpenFromZeroAndShutToItsInitialScale) {
    GameObject& o = scene().CreateObject("Wings");
    o.GetTransform().SetLocalScale(glm::vec3(1.0f));
    // Inactive until both values are set, so that the opening starts at SetActive(true) with them
    // in place.
    o.SetActive(false);
    EzyScale& scale = *o.AddComponent<EzyScale>();
    scale._to = 0.5f;
    // Acts as a rate, not a time: a frame closes 2 × 0.02 = 4 % of the gap. Opening from 0 to 1 +
    // 0.5 = 1.5 therefore reaches 0.06 after one frame.
    scale._duration = 2;
    o.SetActive(true);
    Frames(1);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.5f * 2 * kStep, 1e-5f) << "grows in from 0";
    // After 300 frames 0.96^300 of the gap is left, about 0.000005, well inside the tolerance.
    Frames(300);
    EXPECT_NEAR(o.GetTransform().LocalScale().y, 1.5f, 1e-3f);
    scale.Hide();
    Frames(300);
    EXPECT_NEAR(o.GetTransform().LocalScale().z, 1.0f, 1e-3f);
    scale.Show();
    Frames(300);
    // Switching it off and on again opens to the same size, not half a scale more.
    o.SetActive(false);
    o.SetActive(true);
    Frames(300);
    // Taking the open size as a new initial scale would give 1.5 + 0.5 = 2 here.
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.5f, 1e-3f);
}

} // namespace
} // namespace vesk
