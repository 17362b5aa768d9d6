/*
 * Checks that the player's first contact with the finish line wins the level, once, and that a
 * rival's contact does not. The first tests build a line from a trigger zone and move riders onto
 * it with Teleport, then read the state machine, which must be in RunningState beforehand. The
 * prefab test flies the player through the shipped line at speed, at several heights, under the
 * game's own physics settings.
 */
#include <gtest/gtest.h>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/data/AssetDatabase.h"
#include "platform/physics/SphereCollider.h"
#include "ride/Finish.h"
#include "ride/Player.h"
#include "ride/RidePhysics.h"
#include "tests/ride/RideFixture.h"
#include "tests/ride/TrackRig.h"

namespace vesk {
namespace {

// Counts the contacts that reach the finish line's object.
class ContactProbe : public Component {
public:
    // Public counters, so a test can reset them between riders and tell whose contacts it is
    // counting.
    int triggers = 0;
    int collisions = 0;
    void OnTriggerEnter(Collider&) override { ++triggers; }
    void OnCollisionEnter(const Collision&) override { ++collisions; }
};

using FinishTest = test::TrackFixture;

TEST_F(FinishTest, TheFirstTouchOfThePlayerWinsOnce) {
    GameStateMachine& machine = *CommonGameplayFacade::_stateMachine(engine->ActiveScene());
    machine.Push<RunningState>();
    int wins = 0;
    machine.On<WinState>([&] { ++wins; });

    // A trigger gate with a solid post: the player's first touch brings a trigger entry and a
    // collision in the same step.
    GameObject& line = Zone("Finish", {0, 0, 0});
    // A solid collider on the same object as the trigger, so one touch calls both the trigger and
    // the collision handler of each component there. That is the case in which a win could be
    // counted twice.
    line.AddComponent<SphereCollider>()->SetRadius(0.3f);
    ContactProbe& probe = *line.AddComponent<ContactProbe>();
    Finish& finish = *line.AddComponent<Finish>();
    GameObject& fireworks = scene().CreateObject("Fireworks");
    // Off beforehand, so finding it active later shows that the win switched it on.
    fireworks.SetActive(false);
    finish._activateOnWin = &fireworks;

    Unit& rival = Rider<Unit>({0, 0, 0});
    Frames(2);
    // Proves that the rival did touch the line; without this, zero wins could just mean that no
    // contact happened.
    EXPECT_GT(probe.triggers, 0);
    EXPECT_EQ(wins, 0) << "a rival does not finish the level";
    EXPECT_FALSE(finish.isObjectInside);
    Teleport(rival, {-30, 0, 0});

    Player& player = Rider<Player>({-10, 0, 0});
    Frames(1);
    // Drops the rival's contacts, so the two assertions below hold for the player's touch alone.
    probe.triggers = probe.collisions = 0;
    Teleport(player, {0, 0, 0});
    Frames(1);
    ASSERT_GT(probe.triggers, 0);
    ASSERT_GT(probe.collisions, 0);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(machine.Count<WinState>(), 1);
    EXPECT_TRUE(machine.WasWin());
    EXPECT_TRUE(fireworks.ActiveSelf());
    EXPECT_TRUE(player._infinityNitro) << "the win reaches the player";

    Teleport(player, {-10, 0, 0});
    Frames(1);
    Teleport(player, {0, 0, 0});
    Frames(1);
    EXPECT_EQ(wins, 1) << "a second touch does nothing";
    // One win alone could also come from the machine refusing a second push. The missing message
    // shows that Finish did not ask for one.
    EXPECT_FALSE(log.Contains("can't go after")) << "no second push was even tried";
}

TEST_F(FinishTest, ALineWithoutAnActivationTargetStillWins) {
    GameStateMachine& machine = *CommonGameplayFacade::_stateMachine(engine->ActiveScene());
    machine.Push<RunningState>();
    Zone("Finish", {0, 0, 0}).AddComponent<Finish>();
    Rider<Player>({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(machine.WasWin());
}

// The shipped finish line and player prefabs under the game's physics.
class FinishLinePrefabTest : public test::RideFixture {
protected:
    FinishLinePrefabTest() : RideFixture("finish-line") {}

    // Takes the angles in degrees and turns them into the radians that glm::quat expects.
    GameObject& Instance(const std::string& prefab, const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
        GameObject* original = engine->Assets().LoadPrefab(prefab);
        EXPECT_NE(original, nullptr) << prefab;
        return scene().Instantiate(*original, position, glm::quat(glm::radians(euler)));
    }
};

// Riders thrown off the bump before the finish cross the line anywhere from the surface to far
// over the banner; every crossing wins, at the fastest the pressing allows.
TEST_F(FinishLinePrefabTest, ThePlayerWinsCrossingTheLineAtAnyHeightItCanFly) {
    for (const float height : {1.0f, 28.0f, 45.0f, 120.0f, 250.0f}) {
        SCOPED_TRACE("crossing " + std::to_string(height) + " m over the line's foot");
        RidePhysics::Apply(*physics);
        scene().CreateObject("Input").AddComponent<InputController>();
        GameStateMachine& machine = *CommonGameplayFacade::_stateMachine(engine->ActiveScene());
        machine.Push<RunningState>();
        const Finish& finish = *Instance("prefabs/track/FinishLine.json", {0, 0, 0}).GetComponent<Finish>();
        GameObject& player = Instance("prefabs/Player.json", {-12, height, 0}, {0, 90, 0});
        Rigidbody& body = *player.GetComponent<Rigidbody>();
        // Without gravity the player stays near the height under test for the whole crossing.
        body.SetUseGravity(false);
        // At 99 m/s a 0.02 s step covers about 2 m, so the line has few steps in which to notice
        // the player. Twenty frames cover about 40 m, from x = -12 to well past 12.
        body.SetVelocity({99, 0, 0});
        Frames(20);
        EXPECT_GT(body.GetTransform().Position().x, 12.0f) << "the player flew past the line";
        EXPECT_TRUE(finish.isObjectInside);
        EXPECT_TRUE(machine.WasWin());
        // Each height gets a fresh fixture, so an earlier win cannot pass for a later one. The
        // SetUp after the last height leaves a live fixture for the TearDown that the test
        // framework runs itself.
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace vesk
