#include <gtest/gtest.h>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/physics/SphereCollider.h"
#include "ride/Finish.h"
#include "ride/Player.h"
#include "tests/ride/TrackRig.h"

namespace vesk {
namespace {

// Counts the contacts that reach the finish line's object.
class ContactProbe : public Component {
public:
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
    line.AddComponent<SphereCollider>()->SetRadius(0.3f);
    ContactProbe& probe = *line.AddComponent<ContactProbe>();
    Finish& finish = *line.AddComponent<Finish>();
    GameObject& fireworks = scene().CreateObject("Fireworks");
    fireworks.SetActive(false);
    finish._activateOnWin = &fireworks;

    Unit& rival = Rider<Unit>({0, 0, 0});
    Frames(2);
    EXPECT_GT(probe.triggers, 0);
    EXPECT_EQ(wins, 0) << "a rival does not finish the level";
    EXPECT_FALSE(finish.isObjectInside);
    Teleport(rival, {-30, 0, 0});

    Player& player = Rider<Player>({-10, 0, 0});
    Frames(1);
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

} // namespace
} // namespace vesk
