/*
 * Checks that the mover travels along its own forward direction, with physics off, and stands
 * still once the lose state is on the state machine.
 */
#include <gtest/gtest.h>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/scene/Scene.h"
#include "ride/PlayerMovement.h"
#include "tests/ride/RideFixture.h"

namespace vesk {
namespace {

class PlayerMovementTest : public test::RideFixture {
protected:
    PlayerMovementTest() : RideFixture("movement", test::PhysicsMode::Off) {}
};

TEST_F(PlayerMovementTest, MovesAlongItsForwardUntilTheGameIsLost) {
    GameObject& o = scene().CreateObject("Mover");
    o.GetTransform().SetPosition({1, 2, 3});
    o.GetTransform().SetEulerAngles({0, 90, 0}); // forward turned onto +x
    o.AddComponent<PlayerMovement>()->_speed = 5.0f;
    Frames(50); // 1 s
    // 5 m/s for 1 s along +x: 1 + 5 = 6.
    EXPECT_NEAR(o.GetTransform().Position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(o.GetTransform().Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(o.GetTransform().Position().z, 3.0f, 1e-4f);

    GameStateMachine& machine = *CommonGameplayFacade::_stateMachine(engine->ActiveScene());
    machine.Push<RunningState>();
    machine.Push<LoseState>();
    // Taken after the lose state goes on and before more frames run, so that even one further
    // frame of movement would break the exact comparison.
    const glm::vec3 stopped = o.GetTransform().Position();
    Frames(10);
    EXPECT_EQ(o.GetTransform().Position(), stopped);
}

} // namespace
} // namespace vesk
