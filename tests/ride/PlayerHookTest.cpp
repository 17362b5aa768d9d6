/*
 * Checks that a hook follows the player along chosen axes, keeping the gap it started with, and
 * that without a player it logs one error and removes its object.
 */
#include <gtest/gtest.h>

#include <string>

#include "ride/PlayerHook.h"
#include "tests/ride/RideFixture.h"

namespace vesk {
namespace {

class PlayerHookTest : public test::RideFixture {
protected:
    PlayerHookTest() : RideFixture("player-hook") {}
};

TEST_F(PlayerHookTest, HookFollowsThePlayerWithItsStartGap) {
    Player& player = HoveringPlayer();
    GameObject& shadow = scene().CreateObject("Shadow");
    shadow.GetTransform().SetPosition({-3, 0, 0});
    auto& hook = *shadow.AddComponent<PlayerHook>();
    hook.hookRotation = false;
    // Only x is followed: 20 - 3 = 17, while the player's moves to y = 7 and z = 1 leave the
    // shadow at 0.
    hook._followAxes = {1, 0, 0};
    Frames(1);
    ASSERT_EQ(hook.Target(), &player.GetTransform());
    player.GetTransform().SetPosition({20, 7, 1});
    Frames(1);
    const glm::vec3 p = shadow.GetTransform().Position();
    EXPECT_NEAR(p.x, 17.0f, 1e-3f) << "three metres behind, as at the start";
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
}

TEST_F(PlayerHookTest, HookWithoutPlayerReportsOnceAndGoes) {
    const size_t before = log.Errors().size();
    Ref<GameObject> shadow = &scene().CreateObject("Shadow");
    shadow->AddComponent<PlayerHook>();
    // Three frames, so that an error repeated every frame would show in the count.
    Frames(3);
    EXPECT_FALSE(shadow) << "no player to follow: the hook's object is destroyed";
    ASSERT_EQ(log.Errors().size(), before + 1);
    EXPECT_NE(log.Errors().back().find("found no Player"), std::string::npos) << log.Errors().back();
}

} // namespace
} // namespace vesk
