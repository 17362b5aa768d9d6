/*
 * Checks how the player turns touches, ground contact and nitro into velocity changes, lane moves
 * and events. A test builds ground where it needs some, creates a hovering player and usually
 * calls Settle, so that the landing push is over and the speed is zero before it measures. Touches
 * come from a script and take effect one step late, which StepDelta allows for. Tests that loop
 * over cases rebuild the fixture for each, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/scene/Scene.h"
#include "ride/Player.h"
#include "tests/ride/RideFixture.h"
#include "tests/ride/RiderRig.h"

namespace vesk {
namespace {

// The player rides a body without gravity or riding collider that hovers over sensing-only wheels,
// so every velocity change of a step comes from the player's own pushes.
class PlayerTest : public test::RideFixture {
protected:
    PlayerTest() : RideFixture("player") {}

    ScriptedInputSource& script() { return engine->GetInput().Script(); }

    void Ground(float fromX = -100.0f, float toX = 100.0f, float riseDegrees = 0.0f) {
        test::AddGroundSlab(scene(), fromX, toX, riseDegrees);
    }

    // The first frames: set-up, and the landing push of a grounded start, taken off again.
    void Settle(Player& player) {
        // Over ground the loop ends once the unit has noticed its landing; in the air it runs out
        // after five frames, so cases without ground can use it too. The extra frame takes in the
        // landing push before the speed is cleared.
        for (int i = 0; i < 5 && !player._prevIsGrounded; ++i) Frames(1);
        Frames(1);
        player.unitBody()->SetVelocity(glm::vec3(0.0f));
    }

    void Press() { script().BeginTouch(0, {100, 100}); }
    void Release() { script().EndTouch(0); }

    // The velocity change of the next physics step; the finger set now is read by the frame before.
    glm::vec3 StepDelta(Player& player) {
        // This frame only reads the touch. Measuring across it as well would mix in a step made
        // with the previous finger state.
        Frames(1);
        return OneStep(player);
    }
    // The velocity change of the next physics step.
    glm::vec3 OneStep(Player& player) {
        const glm::vec3 before = player.unitBody()->Velocity();
        Frames(1);
        return player.unitBody()->Velocity() - before;
    }

};

TEST_F(PlayerTest, SetUpGivesTheSmallTankAndIsFoundThroughTheFacade) {
    Ground();
    Player& player = HoveringPlayer();
    int changes = 0;
    player.OnNitroCapacityChange.Subscribe([&] { ++changes; });
    Frames(1);
    EXPECT_FLOAT_EQ(player.nitroCapacity(), 0.2f);
    EXPECT_FLOAT_EQ(player.nitroValue(), 0.0f);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(player._isNitroActive) << "an empty tank does not fire on the first landing";
    EXPECT_EQ(CommonGameplayFacade::_player(engine->ActiveScene()), &player);

    // Both setters clamp to 0..1: 3 becomes 1 and -2 becomes 0. Setting the fill level raises no
    // capacity event, so the count only goes from 1 to 2.
    player.setNitroCapacity(3.0f);
    player.setNitroValue(-2.0f);
    EXPECT_FLOAT_EQ(player.nitroCapacity(), 1.0f);
    EXPECT_FLOAT_EQ(player.nitroValue(), 0.0f);
    EXPECT_EQ(changes, 2);

    DestroyImmediate(player.GetGameObject());
    EXPECT_EQ(CommonGameplayFacade::_player(engine->ActiveScene()), nullptr) << "a destroyed player is not handed out";
    // A replacement has to be found as well, so the lookup can't hold on to an earlier result.
    Player& next = HoveringPlayer(kHover, 1.0f);
    EXPECT_EQ(CommonGameplayFacade::_player(engine->ActiveScene()), &next);
}

TEST_F(PlayerTest, NitroBurnsAtTheRateOfTheTankSizeAndStopsWhenEmpty) {
    struct Case {
        float capacity;
        float perSecond;
    };
    // The rate follows 1.4 - 0.8 * capacity, so a larger tank burns more slowly: 1.4 - 0.8 * 0.2 =
    // 1.24 per second.
    for (const Case& c : {Case{0.0f, 1.4f}, Case{0.2f, 1.24f}, Case{0.5f, 1.0f}, Case{1.0f, 0.6f}}) {
        TearDown();
        SetUp();
        Ground();
        Player& player = HoveringPlayer();
        Settle(player);
        player.setNitroCapacity(c.capacity);
        EXPECT_NEAR(player.NitroBurnRate(), c.perSecond, 1e-6f);
        int starts = 0;
        int stops = 0;
        player.OnStartNitro.Subscribe([&] { ++starts; });
        player.OnStopNitro.Subscribe([&] { ++stops; });
        // The fill level is not bounded by the capacity, so even the case with capacity 0 burns a
        // full 1.0.
        player.setNitroValue(1.0f);
        player.UseNOS();
        ASSERT_TRUE(player._isNitroActive) << "grounded with a filled tank";
        EXPECT_EQ(starts, 1);

        Frames(10);
        EXPECT_NEAR(player.nitroValue(), 1.0f - 10 * kStep * c.perSecond, 1e-4f) << c.capacity;
        EXPECT_TRUE(player._isNitroActive) << "it burns with the finger up";

        const float perStep = kStep * c.perSecond;
        int steps = 10;
        // The slowest case lasts 1 / 0.6 = 1.67 s, about 84 steps; 200 only stops a burn that
        // would not end.
        while (player._isNitroActive && steps < 200) {
            Frames(1);
            ++steps;
        }
        EXPECT_FALSE(player._isNitroActive) << c.capacity;
        EXPECT_EQ(stops, 1);
        EXPECT_LE(player.nitroValue(), 0.0f);
        // Fuel goes in whole steps, so the last one can pass zero: at 1.24 per second a step costs
        // 0.0248, and the 41st ends at 1 - 1.0168 = -0.0168.
        EXPECT_GT(player.nitroValue(), -perStep - 1e-5f) << "at most one step below empty";
        EXPECT_NEAR(steps * kStep, 1.0f / c.perSecond + kStep, 2 * kStep) << "a full tank lasts 1/rate s";
        player.UseNOS();
        EXPECT_FALSE(player._isNitroActive) << "an empty tank starts nothing";
        EXPECT_EQ(starts, 1);
    }
}

TEST_F(PlayerTest, TakeOffStopsTheBurnAndTheNextLandingLightsIt) {
    // Ground up to x = 5, a gap, then ground again from x = 8.
    Ground(-50, 5);
    Ground(8, 200);
    Player& player = HoveringPlayer();
    Settle(player);
    int starts = 0;
    int stops = 0;
    player.OnStartNitro.Subscribe([&] { ++starts; });
    player.OnStopNitro.Subscribe([&] { ++stops; });
    player.setNitroValue(1.0f);
    player.UseNOS();
    // 20 m/s for 40 steps covers 16 m, enough to cross the gap. Without gravity the body keeps its
    // height, so the wheels meet the far ground again.
    player.unitBody()->SetVelocity({20, 0, 0});
    bool burnedInTheAir = false;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // Once the unit has taken off (its own view of the wheels) nothing burns.
        if (!player._prevIsGrounded && player._isNitroActive) burnedInTheAir = true;
    }
    EXPECT_FALSE(burnedInTheAir);
    EXPECT_EQ(stops, 1) << "the take-off";
    EXPECT_EQ(starts, 2) << "the first burn and the landing";
    EXPECT_TRUE(player.isGrounded());
    EXPECT_TRUE(player._isNitroActive);
}

TEST_F(PlayerTest, PressingPushesOnlyOnDownhillGroundOrInTheAir) {
    struct Case {
        const char* what;
        bool ground;
        float riseDegrees;
        bool press;
        glm::vec3 delta; // m/s over one step
    };
    // The push is a velocity change per step, force over mass with no step time in it, unlike the
    // nitro thrust, which is scaled by kStep.
    const float down = -8000.0f / kMass;
    const float forward = 2000.0f / kMass;
    // The direction of the slope decides, not its steepness: -10 and -1 degrees give the same
    // push. In the air the downward part stays and the forward part drops out.
    for (const Case& c : {Case{"falling", true, -10, true, {forward, down, 0}},
                          Case{"gently falling", true, -1, true, {forward, down, 0}},
                          Case{"rising", true, 10, true, {0, 0, 0}},
                          Case{"air", false, 0, true, {0, down, 0}},
                          Case{"finger up", true, -10, false, {0, 0, 0}}}) {
        TearDown();
        SetUp();
        if (c.ground) Ground(-100, 100, c.riseDegrees);
        Player& player = HoveringPlayer();
        Settle(player);
        ASSERT_EQ(player.isGrounded(), c.ground) << c.what;
        ASSERT_EQ(player.isDownhill(), c.ground && c.riseDegrees < 0) << c.what;
        if (c.press) Press();
        const glm::vec3 d = StepDelta(player);
        EXPECT_NEAR(d.x, c.delta.x, 1e-3f) << c.what;
        EXPECT_NEAR(d.y, c.delta.y, 1e-3f) << c.what;
    }
}

TEST_F(PlayerTest, PushDownZoneAndTutorialSwitchThePush) {
    Ground();
    Player& player = HoveringPlayer();
    Settle(player);
    player._alwaysPushDown = true;
    EXPECT_NEAR(OneStep(player).y, -8000.0f / kMass, 1e-3f) << "pushed without a finger";
    // Outranks both causes of the push: the zone flag is still set and a finger goes down, yet the
    // velocity stays as it is.
    player.canGoHill = false;
    Press();
    EXPECT_NEAR(glm::length(StepDelta(player)), 0.0f, 1e-3f) << "the tutorial holds the push back";
}

TEST_F(PlayerTest, PressingLimitsTheForwardSpeed) {
    Ground();
    Player& player = HoveringPlayer();
    Settle(player);
    const float limit = CommonGameplayFacade::_gameData(engine->ActiveScene())->playerMaxForwardVelocity;
    player.unitBody()->SetVelocity({limit + 50, 0, 0});
    Frames(1);
    EXPECT_GT(player.unitBody()->Velocity().x, limit) << "no limit with the finger up";
    Press();
    // One frame reads the finger and the next step applies the limit, so the vertical speed holds
    // exactly one step of push.
    Frames(2);
    EXPECT_NEAR(player.unitBody()->Velocity().x, limit, 1e-3f);
    EXPECT_NEAR(player.unitBody()->Velocity().y, -8000.0f / kMass, 1e-3f) << "the limit keeps the vertical speed";
}

TEST_F(PlayerTest, NitroThrustNeedsTheFinger) {
    Ground(-100, 100, 10); // rising: pressing adds no push of its own
    Player& player = HoveringPlayer();
    Settle(player);
    player._usingNitroInAir = true;
    player.setNitroValue(1.0f);
    player.UseNOS();
    // Thrust is a force over time, so one step adds force / mass * kStep. The burn alone, with the
    // finger up, adds no speed.
    const float thrust = 1000.0f / kMass * kStep;
    EXPECT_NEAR(StepDelta(player).x, 0.0f, 1e-4f);
    Press();
    EXPECT_NEAR(StepDelta(player).x, thrust, 1e-4f);
}

TEST_F(PlayerTest, DraggingMovesTheLaneTowardTheTarget) {
    Player& player = HoveringPlayer(50.0f, 3.0f); // high in the air, placed off lane 0
    // In the air a finger would also push the player down; this leaves only the lane movement.
    player.canGoHill = false;
    Frames(1);
    EXPECT_NEAR(player.unitBody()->Position().z, 0.0f, 1e-4f) << "drawn to lane 0 whatever its placed z";

    // 20 pixels a frame to the right is a full drag of 1: the target moves by -45 per second.
    Press();
    // Lets the touch begin at x = 100, so that the first move already counts as a drag of 20
    // pixels.
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        script().MoveTouch(0, {100.0f + 20.0f * i, 100});
        Frames(1);
    }
    // The last move takes effect in this step, which makes five: 5 * 45 * 0.02 = 4.5 to the
    // negative side.
    Frames(1);
    EXPECT_NEAR(player._targetPosZ, -5 * 45.0f * kStep, 1e-4f);
    EXPECT_LT(player._smoothPosZ, 0.0f);
    EXPECT_GT(player._smoothPosZ, player._targetPosZ) << "the lane eases behind the target";
    EXPECT_NEAR(player.unitBody()->Position().z, player._smoothPosZ, 1e-4f);

    // 50 more moves of 0.9 would lead to -49.5, so the target has to stop at the edge. Afterwards
    // the finger rests and the eased lane closes in on it.
    for (int i = 6; i <= 55; ++i) {
        script().MoveTouch(0, {100.0f + 20.0f * i, 100});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(player._targetPosZ, -11.0f) << "lanes end at -11";
    Frames(60);
    EXPECT_NEAR(player.unitBody()->Position().z, -11.0f, 0.01f);
}

TEST_F(PlayerTest, WinKeepsNitroBurningForGoodWithoutThePush) {
    Ground();
    Player& player = HoveringPlayer();
    Settle(player);
    int starts = 0;
    player.OnStartNitro.Subscribe([&] { ++starts; });
    Win();
    EXPECT_TRUE(player._isNitroActive);
    EXPECT_FLOAT_EQ(player.nitroValue(), 1.0f);
    EXPECT_EQ(starts, 1);
    // 1 - 3 * 1.24 = -2.72: after the win an empty tank no longer ends the burn, and the level
    // runs on below zero.
    Frames(150); // 3 s at 1.24 per second
    EXPECT_LT(player.nitroValue(), -2.0f);
    EXPECT_TRUE(player._isNitroActive);
    Press();
    const glm::vec3 d = StepDelta(player);
    EXPECT_NEAR(d.x, 1000.0f / kMass * kStep, 1e-4f) << "only the nitro thrust";
    EXPECT_NEAR(d.y, 0.0f, 1e-4f) << "no push after the win";
}

TEST_F(PlayerTest, LandingRestsTheRagdollForAFifthOfASecond) {
    Ground();
    Player& player = HoveringPlayer();
    RagdollController& ragdoll = *scene().CreateObject("Model", &player.GetTransform()).AddComponent<RagdollController>();
    // Assigned before Settle, because the landing that starts the rest happens in there.
    player._ragdoll = &ragdoll;
    Settle(player);
    EXPECT_EQ(ragdoll.Mode(), RagdollMode::Disabled);
    EXPECT_TRUE(player._landingRoutine);
    // The rest takes 10 steps. Settle has already run a frame past the landing, so 8 more are
    // still inside it and another 4 are beyond its end.
    Frames(8);
    EXPECT_EQ(ragdoll.Mode(), RagdollMode::Disabled);
    Frames(4);
    EXPECT_EQ(ragdoll.Mode(), RagdollMode::Active);
    EXPECT_FALSE(player._landingRoutine);
}

TEST_F(PlayerTest, RollPastNinetyDegreesIsCancelled) {
    struct Case {
        float roll;
        float expected;
    };
    // The roll is judged as an angle from 0 to 360, so 300, a lean of 60 to the other side, is
    // cancelled just like 120. The yaw of 90 has to survive.
    for (const Case& c : {Case{45, 45}, Case{120, 0}, Case{300, 0}}) {
        TearDown();
        SetUp();
        Ground();
        Player& player = HoveringPlayer();
        Settle(player);
        player.unitBody()->SetRotation(Transform::EulerToQuat({0, 90, c.roll}));
        player.unitBody()->SetAngularVelocity({0, 0, 1});
        Frames(1);
        const glm::vec3 euler = Transform::QuatToEuler(player.unitBody()->Rotation());
        EXPECT_NEAR(euler.z, c.expected, 0.1f) << c.roll;
        EXPECT_NEAR(euler.y, 90.0f, 0.1f) << c.roll;
        // Cancelling also clears the spin, which would otherwise turn the body away from upright
        // again.
        if (c.expected == 0) {
            EXPECT_EQ(player.unitBody()->AngularVelocity(), glm::vec3(0.0f)) << c.roll;
        }
    }
}

} // namespace
} // namespace vesk
