/*
 * Checks the life of a rival rider: frozen or riding at the start, woken or killed by trigger
 * zones, rewarding the player on death and removed later, and placed over a spline path on
 * request. Freezing shows as a kinematic body. Tests add a rival, let frames run so that its
 * starting state settles, then create a zone around it and allow two frames for the contact to
 * take effect. Cases that need a clean scene rebuild the whole fixture inside their loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/scene/Scene.h"
#include "platform/spline/SplinePath.h"
#include "ride/Enemy.h"
#include "ride/EnemyActivator.h"
#include "ride/EnemyKiller.h"
#include "ride/Player.h"
#include "tests/ride/RideFixture.h"
#include "tests/ride/RiderRig.h"

namespace vesk {
namespace {

// Height at which a rival rests on its riding collider, both wheels within reach of the ground.
constexpr float kRestHeight = 0.35f;

// Rivals resting on their riding capsules, beside the fixture's hovering player.
class EnemyTest : public test::RideFixture {
protected:
    EnemyTest() : RideFixture("enemy") {}

    // A rival facing +x at (x, kRestHeight, 0), resting on its riding capsule, with a wreck box for
    // its death and its ragdoll on an object of its own.
    Enemy& AddRival(float x) {
        GameObject& root = scene().CreateObject("Rival");
        root.GetTransform().SetPosition({x, kRestHeight, 0});
        root.GetTransform().SetEulerAngles({0, 90, 0});
        Rigidbody& body = *root.AddComponent<Rigidbody>();
        body.SetMass(kMass);
        // The rival stays upright and in its lane by constraint, so x is the direction in which
        // its progress can be measured.
        body.SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
        Enemy& rival = *root.AddComponent<Enemy>();
        rival._body = &body;
        rival._frontWheel = &test::AddSensingWheel(scene(), root.GetTransform(), 1);
        rival._rearWheel = &test::AddSensingWheel(scene(), root.GetTransform(), -1);
        CapsuleCollider& capsule = *root.AddComponent<CapsuleCollider>();
        capsule.SetDirection(CapsuleDirection::Z);
        // The radius equals the height of the rival's origin, so the capsule lying along z just
        // touches ground at y = 0.
        capsule.SetRadius(kRestHeight);
        capsule.SetHeight(2.0f);
        rival._capsuleCollider = &capsule;
        BoxCollider& wreck = *root.AddComponent<BoxCollider>();
        wreck.SetSize({0.7f, 0.7f, 2.0f});
        // The wreck box starts disabled, so the rival rides on the capsule alone.
        wreck.SetEnabled(false);
        rival._boxCollider = &wreck;
        // The ragdoll needs a child object because it is switched off by deactivating its object;
        // on the root that would switch off the rival as well.
        GameObject& model = scene().CreateObject("Ragdoll", &root.GetTransform());
        rival._ragdoll = model.AddComponent<RagdollController>();
        return rival;
    }

    // A static trigger volume of 4 m around (x, 0, 0) carrying the markers asked for.
    GameObject& AddZone(float x, bool killer, bool activator) {
        GameObject& zone = scene().CreateObject("Zone");
        zone.GetTransform().SetPosition({x, 0, 0});
        BoxCollider& box = *zone.AddComponent<BoxCollider>();
        box.SetSize(glm::vec3(4.0f));
        box.SetIsTrigger(true);
        // The killer is added before the activator, so a zone with both carries them in that
        // order.
        if (killer) zone.AddComponent<EnemyKiller>();
        if (activator) zone.AddComponent<EnemyActivator>();
        return zone;
    }

    static int CountNamed(const Scene& s, const std::string& name) {
        int n = 0;
        // Empty slots in the object list are skipped, and matching by prefix also counts copies
        // whose names extend the original's.
        for (const auto& o : s.Objects()) n += o && o->Name().starts_with(name);
        return n;
    }
};

TEST_F(EnemyTest, RivalBeyondTheActivationRadiusStartsFrozenAndANearOneRides) {
    struct Case {
        float x;
        bool frozen;
    };
    // The distances lie one unit on either side of 400, and -401 shows that being behind counts
    // like being ahead.
    for (const Case& c : {Case{401, true}, Case{399, false}, Case{-401, true}}) {
        // Each case needs a new scene, as the previous rival and player would still be there. The
        // fixture is left set up at the end of the loop for the framework's own final TearDown.
        TearDown();
        SetUp();
        test::AddGroundSlab(scene(), -1000, 1000);
        HoveringPlayer();
        Enemy& rival = AddRival(c.x);
        Frames(1);
        EXPECT_EQ(rival.unitBody()->IsKinematic(), c.frozen) << c.x;
        EXPECT_FALSE(rival._ragdoll->GetGameObject().ActiveSelf()) << "a rival rides without its ragdoll";
        Frames(60);
        const float moved = rival.GetTransform().Position().x - c.x;
        if (c.frozen)
            EXPECT_NEAR(moved, 0.0f, 1e-4f) << c.x;
        else
            EXPECT_GT(moved, 0.9f * rival._minVelocity * 60 * kStep) << "a rival keeps its minimum speed";
        EXPECT_TRUE(rival.Enabled());
    }
}

TEST_F(EnemyTest, ActivatorWakesAFrozenRival) {
    test::AddGroundSlab(scene(), -1000, 1000);
    HoveringPlayer();
    Enemy& rival = AddRival(500);
    Frames(5);
    ASSERT_TRUE(rival.unitBody()->IsKinematic());
    // The rival is frozen at x = 500, so a zone created there already overlaps it and no approach
    // is needed.
    AddZone(500, false, true);
    Frames(2);
    EXPECT_FALSE(rival.unitBody()->IsKinematic());
    EXPECT_FALSE(rival._isDead);
    Frames(30);
    // Ten units in about 0.6 s call for more than 16 units per second, so the rival must really
    // ride and not merely be released.
    EXPECT_GT(rival.GetTransform().Position().x, 510.0f);
}

TEST_F(EnemyTest, ZoneWithBothMarkersKillsThenWakesAndTheBodyGoesFiveSecondsLater) {
    test::AddGroundSlab(scene(), -1000, 1000);
    HoveringPlayer();
    Enemy& rival = AddRival(500);
    GameObject& fx = scene().CreateObject("DeathFX");
    fx.GetTransform().SetEulerAngles({0, 45, 0}); // the copy is placed unrotated all the same
    rival._deathFX = &fx;
    // A tracking reference is needed because the rival, and with it the rival variable, is gone by
    // the end of the test.
    Ref<GameObject> body = &rival.GetGameObject();
    int deaths = 0;
    rival.Dead.Subscribe([&] { ++deaths; });
    Frames(5);
    ASSERT_TRUE(rival.unitBody()->IsKinematic());
    // The position is taken before the zone appears, since the woken corpse can move away from
    // where it died.
    const glm::vec3 at = rival.GetTransform().Position();
    AddZone(500, true, true);
    Frames(2);
    ASSERT_EQ(deaths, 1);
    EXPECT_TRUE(rival._isDead);
    EXPECT_FALSE(rival.unitBody()->IsKinematic()) << "the corpse is woken after the death";
    // The count covers the original effect object and one copy of it.
    ASSERT_EQ(CountNamed(scene(), "DeathFX"), 2);
    for (const auto& o : scene().Objects()) {
        if (!o || !o->Name().starts_with("DeathFX") || o.get() == &fx) continue;
        EXPECT_NEAR(glm::length(o->GetTransform().Position() - (at + glm::vec3(0, 3, 0))), 0.0f, 0.5f);
        const glm::quat q = o->GetTransform().Rotation();
        // A quaternion and its negative are the same rotation, so no rotation at all means w is 1
        // or -1.
        EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f);
    }

    // The corpse lingers in the zone and meets a second killer: no second effect, one removal.
    AddZone(rival.GetTransform().Position().x, true, false);
    Frames(3);
    EXPECT_EQ(CountNamed(scene(), "DeathFX"), 2);
    EXPECT_EQ(deaths, 1);

    // With the 5 frames already run since the first zone, this reaches about 4.9 s after the
    // death; the next 0.3 s cross the 5 s mark. A second death that restarted the wait would keep
    // the body past the final check.
    Frames(static_cast<int>(4.8f / kStep));
    EXPECT_TRUE(body) << "still there just before 5 s";
    Frames(static_cast<int>(0.3f / kStep));
    EXPECT_FALSE(body) << "removed 5 s after the death";
}

TEST_F(EnemyTest, RivalsDeathRewardsThePlayersTank) {
    struct Case {
        bool grounded, nitroInAir;
        float fill, expectedFill;
        bool burns;
    };
    // Each death adds half a tank, capped at full: 0.8 + 0.5 gives 1.0, not 1.3. Nitro starts to
    // burn at once if the player is on the ground or may use it in the air; otherwise the tank is
    // only filled.
    const Case cases[] = {
        {true, false, 0.0f, 0.5f, true},
        {true, false, 0.8f, 1.0f, true},
        {false, false, 0.0f, 0.5f, false},
        {false, true, 0.0f, 0.5f, true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.grounded) test::AddGroundSlab(scene(), -20, 20);
        Player& player = HoveringPlayer(c.grounded ? kHover : 50.0f);
        player._usingNitroInAir = c.nitroInAir;
        // At x = 500 the rival is frozen, so it stays in place for the zone although no ground
        // lies beneath it.
        Enemy& rival = AddRival(500);
        Frames(10);
        ASSERT_EQ(player.isGrounded(), c.grounded);
        ASSERT_FALSE(player._isNitroActive);
        // The fill is set after the settling frames, so those cannot change the starting value.
        player.setNitroValue(c.fill);
        float fillAtDeath = -1;
        bool burningAtDeath = false;
        // Both values are captured at the moment of death, because the frame goes on afterwards
        // and a burning tank need not keep its level. The initial -1 is no possible fill, so it
        // would reveal a handler that never ran.
        rival.Dead.Subscribe([&] {
            fillAtDeath = player.nitroValue();
            burningAtDeath = player._isNitroActive;
        });
        AddZone(500, true, false);
        Frames(2);
        ASSERT_TRUE(rival._isDead);
        EXPECT_FLOAT_EQ(fillAtDeath, c.expectedFill) << c.grounded << c.nitroInAir << c.fill;
        EXPECT_EQ(burningAtDeath, c.burns) << c.grounded << c.nitroInAir << c.fill;
    }
}

TEST_F(EnemyTest, AlignToGroundPutsTheRivalAboveTheSplinePathInARandomLane) {
    Enemy& rival = AddRival(12);
    // No frame runs in this test, so AlignToGround is the only thing that can move the rival from
    // here.
    const glm::vec3 start{12, 4.8f, 3};
    rival.GetTransform().SetPosition(start);
    rival.AlignToGround();
    EXPECT_EQ(rival.GetTransform().Position(), start) << "without a path nothing moves";

    // A straight path falling 1 m per 10 m along x, 5 m up.
    GameObject& track = scene().CreateObject("Path");
    track.GetTransform().SetPosition({0, 5, 0});
    SplinePath& path = *track.AddComponent<SplinePath>();
    path.points = {{0, 0, 0}, {10, -1, 0}, {20, -2, 0}, {30, -3, 0}};
    const GameplaySettings& settings = *CommonGameplayFacade::_gameData(engine->ActiveScene());
    bool sawLeft = false;
    bool sawRight = false;
    // The nearest point of the path to (12, 4.8) lies at x = 12.02 / 1.01.
    const float pathY = 5 - 0.1f * (12.02f / 1.01f);
    for (int i = 0; i < 40; ++i) {
        // Going back to the start keeps the draws independent: the nearest path point depends on
        // the current height, so a leftover position would shift the expected y. The path gives
        // about 3.81 there, to which the settings add their offset, while x stays at 12.
        rival.GetTransform().SetPosition(start);
        rival.AlignToGround();
        const glm::vec3 p = rival.GetTransform().Position();
        EXPECT_FLOAT_EQ(p.x, 12.0f);
        EXPECT_NEAR(p.y, pathY + settings.validatorSwiftY, 1e-2f);
        EXPECT_LE(std::abs(p.z), settings.enemyRandomPlacementAmplitudeZ);
        sawLeft |= p.z < 0;
        sawRight |= p.z > 0;
    }
    // If both sides are equally likely, 40 draws landing on one side only is practically
    // impossible.
    EXPECT_TRUE(sawLeft && sawRight) << "lanes on both sides";
}

} // namespace
} // namespace vesk
