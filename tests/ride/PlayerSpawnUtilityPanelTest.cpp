/*
 * Checks that choosing a spawn in the panel puts the scene's player there at once, with no frame
 * run and no player handed to the panel.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "ride/Player.h"
#include "ride/PlayerSpawnUtilityPanel.h"
#include "tests/ride/RideFixture.h"

namespace vesk {
namespace {

class PlayerSpawnUtilityPanelTest : public test::RideFixture {
protected:
    PlayerSpawnUtilityPanelTest() : RideFixture("spawn-panel", test::PhysicsMode::Off) {}
};

TEST_F(PlayerSpawnUtilityPanelTest, ChoosingASpawnMovesThePlayerThere) {
    Player& player = *scene().CreateObject("Player").AddComponent<Player>();
    GameObject& spawn = scene().CreateObject("Spawn 2");
    spawn.GetTransform().SetPosition({120, 40, -3});
    PlayerSpawnUtilityPanel& panel = *scene().CreateObject("Panel").AddComponent<PlayerSpawnUtilityPanel>();

    panel.SetCurrentSpawn(&spawn.GetTransform());
    EXPECT_EQ(player.GetTransform().Position(), glm::vec3(120, 40, -3));
    // Moved off the spawn first, so that a panel still using the old spawn on null would be
    // noticed.
    player.GetTransform().SetPosition({0, 0, 0});
    panel.SetCurrentSpawn(nullptr);
    EXPECT_EQ(player.GetTransform().Position(), glm::vec3(0, 0, 0)) << "clearing the spawn moves nothing";
}

} // namespace
} // namespace vesk
