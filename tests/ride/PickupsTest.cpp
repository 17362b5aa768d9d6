/*
 * Steps riders through trigger zones and pickups and checks what changes on the player, the zone
 * and the effects. A test builds a rider and a zone, runs frames so that the components set
 * themselves up, then moves the rider by velocity or teleport and reads the result. Fields have to
 * be filled in before the frame that uses them, and capacity events are counted only after the
 * player's first frame, which raises one itself. Objects that vanish mid-test are watched through
 * Ref, which turns false once they are destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameplay/Destructable.h"
#include "platform/events/MethodRegistry.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "ride/DoActionOnPlayerEnter.h"
#include "ride/NOS.h"
#include "ride/NitroRefill.h"
#include "ride/Player.h"
#include "ride/PoofMaker.h"
#include "ride/PushDownZone.h"
#include "ride/SetActivityOnPlayerEnter.h"
#include "ride/SpeedChanger.h"
#include "ride/WindController.h"
#include "tests/ride/TrackRig.h"

namespace vesk {
namespace {

constexpr float kSpeed = 20.0f; // m/s along +x: 0.4 m per step

class PickupsTest : public test::TrackFixture {
protected:
    // A gate trigger at x = `x` whose label and model are children.
    SpeedChanger& Gate(float x, int value, glm::vec2 range = glm::vec2(0.0f)) {
        GameObject& o = Zone("Gate", {x, 0, 0});
        SpeedChanger& gate = *o.AddComponent<SpeedChanger>();
        // Filled in before the next frame runs, so the gate's set-up already sees value, range,
        // label and model.
        gate._nitroChange = value;
        gate._nitroRange = range;
        gate._txtValue = scene().CreateObject("Label", &o.GetTransform()).AddComponent<Text>();
        gate._destructable = scene().CreateObject("Model", &o.GetTransform()).AddComponent<Destructable>();
        return gate;
    }

    // Frames until `object` is gone, at most `limit`.
    void RunUntilGone(const Ref<GameObject>& object, int limit = 20) {
        // At kSpeed the default limit covers 20 * 0.4 = 8 m, well past a gate at x = 3. Reaching
        // the limit is not reported, so callers check the reference themselves.
        for (int i = 0; i < limit && object; ++i) Frames(1);
    }

    const std::vector<HapticPulse>& Pulses() { return engine->GetHaptics().Recorded(); }
};

TEST_F(PickupsTest, GatesShowTheirValueAndApplyItOnce) {
    struct Case {
        const char* what;
        int value;
        glm::vec2 range;
        int lo, hi; // the value the gate ends up with
        const char* label; // nullptr: "+<value> NOS"
    };
    // A {0, 0} range keeps the editor value; the other ranges replace it with a drawn number.
    // Every draw from -3.7 to -3.2 truncates to -3, whatever the 99 says. 900 would bring the
    // capacity to 0.2 + 0.9 = 1.1, so it stops at 1.
    for (const Case& c : {Case{"editor value", 7, {0, 0}, 7, 7, "+7 NOS"},
                          Case{"negative", -5, {0, 0}, -5, -5, "-5 NOS"},
                          Case{"zero", 0, {0, 0}, 0, 0, "0 NOS"},
                          Case{"range", 0, {5, 10}, 5, 10, nullptr},
                          Case{"range truncated toward zero", 99, {-3.7f, -3.2f}, -3, -3, "-3 NOS"},
                          Case{"tank full", 900, {0, 0}, 900, 900, "+900 NOS"}}) {
        // Google Test has already run SetUp and will run TearDown after the body, so tearing down
        // first keeps the calls paired. Each case then starts without old pulses or gates.
        TearDown();
        SetUp();
        Player& player = Rider<Player>();
        Frames(1);
        ASSERT_FLOAT_EQ(player.nitroCapacity(), 0.2f);
        int capacityEvents = 0;
        player.OnNitroCapacityChange.Subscribe([&] { ++capacityEvents; });
        player.unitBody()->SetVelocity({kSpeed, 0, 0});
        SpeedChanger& gate = Gate(3.0f, c.value, c.range);
        Text& label = *gate._txtValue;
        Destructable& model = *gate._destructable;
        const Ref<GameObject> gateObject = &gate.GetGameObject();
        // The gate sets itself up while the rider moves about 0.4 m, so label and value are final
        // before the touch.
        Frames(1);

        // Copied now, because the gate is destroyed on touch and its fields can't be read
        // afterwards.
        const int value = gate._nitroChange;
        EXPECT_GE(value, c.lo) << c.what;
        EXPECT_LE(value, c.hi) << c.what;
        const std::string drawn = std::string("+").append(std::to_string(value)).append(" NOS");
        EXPECT_EQ(label.text, c.label ? std::string(c.label) : drawn) << c.what;
        ASSERT_TRUE(gateObject) << c.what << ": not touched yet";

        RunUntilGone(gateObject);
        EXPECT_FALSE(gateObject) << c.what;
        const float factor = value < 0 ? kAntiFactor : kGoodFactor;
        // The gate acts as an impulse: speed changes by factor * value / mass, with a separate
        // factor for negative values. A zero gate leaves the speed alone but still raises its
        // event and pulse and is used up.
        EXPECT_NEAR(player.unitBody()->Velocity().x, kSpeed + factor * value / kMass, 1e-3f) << c.what;
        // One point is worth 0.001 of capacity: 7 gives 0.207 and -5 gives 0.195.
        EXPECT_NEAR(player.nitroCapacity(), std::min(1.0f, 0.2f + value * 0.001f), 1e-6f) << c.what;
        EXPECT_EQ(capacityEvents, 1) << c.what;
        ASSERT_EQ(Pulses().size(), 1u) << c.what;
        EXPECT_EQ(Pulses()[0].durationMs, kMediumMs);
        EXPECT_EQ(Pulses()[0].amplitude, kMediumAmplitude);
        // The model leaves its parent before the gate goes, which is also why this reference is
        // still usable here.
        EXPECT_EQ(model.GetTransform().Parent(), nullptr) << c.what << ": the model outlives the gate";
        EXPECT_FALSE(model.GetGameObject().ActiveSelf()) << c.what << ": burst";
    }
}

TEST_F(PickupsTest, ARivalPassesAGateUntouchedAndThePlayerStillUsesIt) {
    Unit& rival = Rider<Unit>();
    Player& player = Rider<Player>({-6, 0, 0});
    Frames(1);
    SpeedChanger& gate = Gate(3.0f, 10);
    const Ref<GameObject> gateObject = &gate.GetGameObject();
    Destructable& model = *gate._destructable;
    rival.unitBody()->SetVelocity({kSpeed, 0, 0});
    // 25 steps of 0.4 m make 10 m, while the player waits outside the gate at x = -6.
    Frames(25); // the rival crosses the whole gate
    ASSERT_GT(rival.unitBody()->Position().x, 5.0f);
    EXPECT_TRUE(gateObject);
    EXPECT_NEAR(rival.unitBody()->Velocity().x, kSpeed, 1e-4f);
    EXPECT_TRUE(Pulses().empty());
    EXPECT_EQ(model.GetTransform().Parent(), &gate.GetTransform());

    Teleport(player, {3, 0, 0});
    RunUntilGone(gateObject, 3);
    EXPECT_FALSE(gateObject);
    EXPECT_NEAR(player.nitroCapacity(), 0.21f, 1e-6f);
}

TEST_F(PickupsTest, AGateTouchedByTwoCollidersInOneStepActsOnce) {
    Player& player = Rider<Player>();
    // The extra collider makes one body report two entries in the same step. Handled twice, the
    // gate would give 0.2 + 2 * 0.01 = 0.22 and a second event and pulse.
    player.GetGameObject().AddComponent<BoxCollider>()->SetSize(glm::vec3(0.8f));
    Frames(1);
    int capacityEvents = 0;
    player.OnNitroCapacityChange.Subscribe([&] { ++capacityEvents; });
    SpeedChanger& gate = Gate(0.0f, 10); // overlaps both colliders at once
    const Ref<GameObject> gateObject = &gate.GetGameObject();
    Frames(1);
    EXPECT_FALSE(gateObject);
    EXPECT_EQ(capacityEvents, 1);
    EXPECT_NEAR(player.nitroCapacity(), 0.21f, 1e-6f);
    EXPECT_NEAR(player.unitBody()->Velocity().x, kGoodFactor * 10 / kMass, 1e-3f);
    EXPECT_EQ(Pulses().size(), 1u);
}

TEST_F(PickupsTest, TakingNitroFreesAndPlaysItsEffectAndRemovesThePickup) {
    GameObject& pickup = scene().CreateObject("Pickup");
    NOS& nos = *pickup.AddComponent<NOS>();
    ParticleSystem& fx = *scene().CreateObject("Fx", &pickup.GetTransform()).AddComponent<ParticleSystem>();
    // Off, so that only Take can account for the effect playing at the end.
    fx.playOnAwake = false;
    nos._fx = &fx;
    const Ref<GameObject> pickupRef = &pickup;
    Frames(1);

    // Level events reach Take by name.
    const InvokableMethod* take = MethodRegistry::Find(*TypeRegistry::Get().Find<NOS>(), "Take");
    ASSERT_NE(take, nullptr);
    take->invoke(nos, {});
    // This call still needs a living component, so Take has to leave the removal of the pickup to
    // the frame that follows.
    take->invoke(nos, {}); // a second event in the same frame
    Frames(1);
    EXPECT_FALSE(pickupRef);
    EXPECT_EQ(fx.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(fx.IsPlaying());
}

TEST_F(PickupsTest, ANitroRefillFillsThePlayersTankOnceAndIgnoresRivals) {
    struct Case {
        const char* what;
        float amount;
        float expected; // the player's tank after two passes, from 0.1
    };
    // 0.1 + 0.5 = 0.6 is the telling case: a second fill, from the other collider or the second
    // pass, would end at 1. 0.1 + 1 is capped at 1, and NaN must not spread into the tank.
    for (const Case& c : {Case{"half a tank", 0.5f, 0.6f}, Case{"beyond a full tank", 1.0f, 1.0f},
                          Case{"NaN adds nothing", std::nanf(""), 0.1f}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Unit& rival = Rider<Unit>({3, 0, 4});
        Player& player = Rider<Player>({-6, 0, 0});
        player.GetGameObject().AddComponent<BoxCollider>()->SetSize(glm::vec3(0.8f)); // two colliders enter together
        Frames(1);
        player.setNitroValue(0.1f);
        // The long z side makes the zone cover the rival at z = 4, while the player at x = -6
        // stays outside until the teleport.
        GameObject& zone = Zone("Refill", {3, 0, 0}, glm::vec3(2.0f, 2.0f, 12.0f));
        NitroRefill& refill = *zone.AddComponent<NitroRefill>();
        refill._amount = c.amount;
        Frames(2);
        EXPECT_FALSE(refill.used) << "a rival inside the zone uses nothing";
        (void)rival;
        Teleport(player, {3, 0, 0});
        Frames(2);
        Teleport(player, {-6, 0, 0});
        Frames(2);
        Teleport(player, {3, 0, 0});
        Frames(2);
        EXPECT_NEAR(player.nitroValue(), c.expected, 1e-5f);
    }
}

TEST_F(PickupsTest, APushDownZonePressesThePlayerEveryStepWithoutAFinger) {
    Player& player = Rider<Player>();
    player._forcePower = 100.0f; // 0.5 m/s per step
    Frames(1);
    // Runs one frame itself, so each call moves the simulation on by a step.
    const auto stepDeltaY = [&] {
        const float before = player.unitBody()->Velocity().y;
        Frames(1);
        return player.unitBody()->Velocity().y - before;
    };
    Zone("PlainTrigger", {0, 0, 0});
    Frames(1);
    EXPECT_FALSE(player._alwaysPushDown) << "a trigger without the marker";
    EXPECT_NEAR(stepDeltaY(), 0.0f, 1e-5f);

    Zone("PushDown", {0, 0, 0}, glm::vec3(0.5f)).AddComponent<PushDownZone>();
    Frames(1);
    ASSERT_TRUE(player._alwaysPushDown);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(stepDeltaY(), -100.0f / kMass, 1e-4f) << i;
    // Gaining 0.5 m/s per step, the player falls at over 15 m/s by the end and is far below the
    // small zone. Leaving it must not clear the flag.
    Frames(30);
    ASSERT_LT(player.unitBody()->Position().y, -1.0f) << "out of the zone";
    EXPECT_NEAR(stepDeltaY(), -100.0f / kMass, 1e-4f) << "the push stays for good";
}

TEST_F(PickupsTest, PuffsMarkWhereARiderEntersAndRideAlongWhereItLeaves) {
    // The prefab lives in a scene of its own, so the search by name below finds only the copies.
    Scene prefabs("Prefabs", "", false);
    GameObject& poof = prefabs.CreateObject("Poof");
    poof.GetTransform().SetEulerAngles({0, 0, 45}); // the copies are placed unrotated
    GameObject& zone = Zone("Dust", {5, 0, 0});
    zone.AddComponent<PoofMaker>()->_poofPrefab = &poof;
    Unit& rival = Rider<Unit>();
    Frames(1);
    rival.unitBody()->SetVelocity({kSpeed, 0, 0});

    const auto puffs = [&] {
        std::vector<GameObject*> out;
        for (const auto& o : scene().Objects())
            if (o && o->Name() == "Poof") out.push_back(o.get());
        return out;
    };
    // Holds the rider's x just before the step that makes the puff, so the puff is expected one
    // step, 0.4 m, further on.
    float enteredAt = 0.0f;
    for (int i = 0; i < 20 && puffs().empty(); ++i) {
        enteredAt = rival.unitBody()->Position().x;
        Frames(1);
    }
    ASSERT_EQ(puffs().size(), 1u);
    GameObject& left = *puffs()[0];
    EXPECT_EQ(left.GetTransform().Parent(), nullptr);
    EXPECT_NEAR(left.GetTransform().Position().x, enteredAt + kSpeed * kStep, 1e-3f);
    EXPECT_GT(left.GetTransform().Position().x, 3.0f) << "at the edge of the zone";

    for (int i = 0; i < 30 && puffs().size() < 2; ++i) Frames(1);
    ASSERT_EQ(puffs().size(), 2u);
    GameObject& riding = *puffs()[1];
    EXPECT_EQ(riding.GetTransform().Parent(), &rival.GetTransform());
    EXPECT_NEAR(glm::length(riding.GetTransform().Position() - rival.GetTransform().Position()), 0.0f, 1e-4f);
    const glm::quat unrotated = riding.GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so only the size of w is compared, and
    // 1 means unrotated. A kept roll of 45 degrees would give cos 22.5 = 0.924.
    EXPECT_NEAR(std::abs(unrotated.w), 1.0f, 1e-4f);
    Frames(10);
    EXPECT_NEAR(glm::length(riding.GetTransform().Position() - rival.GetTransform().Position()), 0.0f, 1e-4f)
        << "it travels with the rider";
    EXPECT_NEAR(left.GetTransform().Position().x, enteredAt + kSpeed * kStep, 1e-3f) << "the first one stays";
}

TEST_F(PickupsTest, PlayerEntryActionsRunOnceOrEveryTime) {
    for (const bool once : {false, true}) {
        TearDown();
        SetUp();
        GameObject& zone = Zone("Event", {10, 0, 0});
        DoActionOnPlayerEnter& action = *zone.AddComponent<DoActionOnPlayerEnter>();
        action._once = once;
        int calls = 0;
        action._action.AddListener([&] { ++calls; });
        GameObject& target = scene().CreateObject("Target");
        SetActivityOnPlayerEnter& activity = *zone.AddComponent<SetActivityOnPlayerEnter>();
        activity._target = &target;
        activity._activityStateOnPlayerEnter = false;
        Unit& rival = Rider<Unit>({10, 0, 0});
        Player& player = Rider<Player>({-10, 0, 0});
        Frames(2);
        EXPECT_EQ(calls, 0) << "a rival does not count";
        EXPECT_TRUE(target.ActiveSelf());
        Teleport(rival, {-20, 0, 0});

        // Each pass enters and leaves, with a frame after each move so that the contact is
        // noticed. With _once set, the second entry neither calls the action nor raises
        // _enterCount.
        for (int entry = 0; entry < 2; ++entry) {
            Teleport(player, {10, 0, 0});
            Frames(1);
            Teleport(player, {-10, 0, 0});
            Frames(1);
        }
        EXPECT_EQ(calls, once ? 1 : 2) << once;
        EXPECT_EQ(action._enterCount, once ? 1 : 2) << once;
        // The player is outside again by now, so this also shows that leaving does not switch the
        // target back on.
        EXPECT_FALSE(target.ActiveSelf()) << once;
    }
}

TEST_F(PickupsTest, WindLeansWithTheFallAndEmitsWithTheSpeed) {
    // A player body that holds whatever velocity it is given: without wheels the unit stays off.
    GameObject& rider = scene().CreateObject("Player");
    Rigidbody& body = *rider.AddComponent<Rigidbody>();
    // Gravity would change the y velocity during the step, and the wind angle is derived from it.
    body.SetUseGravity(false);
    Player& player = *rider.AddComponent<Player>();
    player._body = &body;
    GameObject& streaks = scene().CreateObject("Wind");
    streaks.GetTransform().SetLocalEulerAngles({10, 20, 0});
    WindController& wind = *streaks.AddComponent<WindController>();
    ParticleSystem& particles = *scene().CreateObject("Streaks", &streaks.GetTransform()).AddComponent<ParticleSystem>();
    wind._player = &player;
    wind._particle = &particles;
    // 60 degrees over 80 m/s is 0.75 per m/s: -10 gives -7.5, read back as 352.5, and 20 gives 15.
    // Only z is driven, so the x and y angles of 10 and 20 stay.
    wind._fallingSpeedCurve = AnimationCurve::Linear(-40, -30, 40, 30);
    // The rate is -50 + 2 * speed, with speed as the length of the whole velocity. (60, 0, 80) has
    // length 100 and gives 150; length 20 gives -10, which ends as 0.
    wind._particleEmissionCurve = AnimationCurve::Linear(0, -50, 100, 150);

    struct Case {
        glm::vec3 velocity;
        float angle; // degrees, as read back in [0, 360)
        float rate;  // particles per second
    };
    for (const Case& c : {Case{{30, -10, 0}, 352.5f, -50 + 2 * std::sqrt(1000.0f)},
                          Case{{60, 0, 80}, 0.0f, 150.0f},
                          Case{{0, 20, 0}, 15.0f, 0.0f}}) { // the curve's -10 emits nothing
        body.SetVelocity(c.velocity);
        Frames(1);
        const glm::vec3 euler = streaks.GetTransform().LocalEulerAngles();
        EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
        EXPECT_NEAR(euler.y, 20.0f, 1e-3f);
        // Adding and removing half a degree folds a reading just below 360 to just below 0:
        // 359.9995 becomes -0.0005 and passes for 0.
        EXPECT_NEAR(std::fmod(euler.z + 0.5f, 360.0f) - 0.5f, c.angle, 1e-3f) << c.velocity.y;
        EXPECT_NEAR(particles.rateOverTime, c.rate, 1e-3f) << c.velocity.y;
    }
}

} // namespace
} // namespace vesk
