/*
 * Checks collectables in a running ride: a coin that is picked once by a player passing through
 * it, and a magnet that moves towards the player at a growing pace. The tests set rider positions
 * or velocities directly, advance a known number of frames and compare what moved, what was paid
 * and what still exists. A frame lasts 0.02 s, from which the expected angles and distances
 * follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "gameplay/Coin.h"
#include "gameplay/CollectablesPicker.h"
#include "platform/data/AssetDatabase.h"
#include "platform/physics/SphereCollider.h"
#include "progression/GameProgressionDatabase.h"
#include "ride/MagnetizeToPlayer.h"
#include "ride/RidePhysics.h"
#include "ride/Unit.h"
#include "tests/ride/RideFixture.h"

namespace vesk {
namespace {

class CollectablesRideTest : public test::RideFixture {
protected:
    CollectablesRideTest() : RideFixture("collectables-ride") {}

    GameObject& Instance(const std::string& prefab, const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
        GameObject* original = engine->Assets().LoadPrefab(prefab);
        EXPECT_NE(original, nullptr) << prefab;
        return scene().Instantiate(*original, position, glm::quat(glm::radians(euler)));
    }
    // A static trigger sphere of `radius` at `position` carrying a magnet.
    MagnetizeToPlayer& Magnet(const glm::vec3& position, float radius) {
        GameObject& o = scene().CreateObject("Magnet");
        o.GetTransform().SetPosition(position);
        SphereCollider& sphere = *o.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetIsTrigger(true);
        return *o.AddComponent<MagnetizeToPlayer>();
    }
};

TEST_F(CollectablesRideTest, ThePlayerRidingThroughAShippedCoinPicksItOnce) {
    RidePhysics::Apply(*physics);
    scene().CreateObject("Input").AddComponent<InputController>();
    GameObject& player = Instance("prefabs/Player.json", {0, 10, 0}, {0, 90, 0});
    // The picker as the player prefab carries it.
    player.AddComponent<CollectablesPicker>();
    Rigidbody& body = *player.GetComponent<Rigidbody>();
    // Without gravity the player stays at the coin's height of 10 and meets it along a straight
    // line.
    body.SetUseGravity(false);
    body.SetVelocity({40, 0, 0});
    GameObject& coinObject = Instance("prefabs/Coin.json", {12, 10, 0});
    // This coin lies 20 units to the side, out of the player's way, so it survives to show that
    // turning goes on after the other is picked.
    GameObject& aside = Instance("prefabs/Coin.json", {12, 10, 20});
    const int cost = coinObject.GetComponent<Coin>()->_cost;
    ASSERT_GT(cost, 0);
    // The pickup destroys the coin, so its cost is read beforehand and its existence is followed
    // through this reference rather than the plain one.
    const Ref<GameObject> coinRef(&coinObject);
    const float before = CommonGameplayFacade::_db(engine->ActiveScene())->Money.Value();
    int picks = 0;
    player.GetComponent<CollectablesPicker>()->Picked.Subscribe([&](GameObject& who) {
        EXPECT_EQ(&who, &player);
        ++picks;
    });

    // This pointer may belong to the coin that is about to be picked, so it is read only before
    // the pickup. In 10 frames, 0.2 s at 180 degrees per second, the disc turns by 36 degrees.
    const GameObject* spin = scene().Find("Coin/Spin");
    ASSERT_NE(spin, nullptr);
    Frames(10);
    EXPECT_TRUE(coinRef) << "not reached yet";
    EXPECT_NEAR(spin->GetTransform().LocalEulerAngles().y, 36, 1) << "the disc turns once in two seconds";
    EXPECT_EQ(picks, 0);
    Frames(30);
    EXPECT_GT(player.GetTransform().Position().x, 16.0f) << "the player rode through";
    EXPECT_FALSE(coinRef) << "a picked coin goes at once";
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(CommonGameplayFacade::_db(engine->ActiveScene())->Money.Value(), before + cost);
    // The coin aside keeps turning: after 3 s it has turned one and a half times.
    Frames(110);
    // After 150 frames the turn is 540 degrees, which leaves the x axis pointing backwards.
    // Comparing a rotated vector avoids the several Euler triples that describe the same half
    // turn.
    const glm::vec3 facing = aside.GetTransform().GetChild(0)->Rotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(facing.x, -1, 1e-3f);
}

TEST_F(CollectablesRideTest, TheMagnetPullsOnlyOnceThePlayerIsNearAndSpeedsUpEachFrame) {
    scene().CreateObject("Input").AddComponent<InputController>();
    Player& player = HoveringRider<Player>("Player", {0, kHover, 0}, 0.5f);
    Unit& rival = HoveringRider<Unit>("Rival", {0, kHover, 30}, 0.5f);
    MagnetizeToPlayer& magnet = Magnet({10, kHover, 0}, 3);
    Transform& t = magnet.GetTransform();
    const glm::vec3 start = t.Position();
    Frames(5);
    EXPECT_EQ(t.Position(), start) << "the player is far";
    EXPECT_EQ(magnet._player.Get(), &player.GetTransform());

    // A rider that is not the player passes through: nothing starts.
    rival.unitBody()->SetPosition({10, kHover, 0});
    Frames(3);
    EXPECT_EQ(t.Position(), start);

    // The player comes within the trigger (along the track: the lane move keeps its z); from that
    // frame on each step is 1.01 times the last.
    rival.unitBody()->SetPosition({0, kHover, 30});
    // The player is now 2.5 from the centre, inside the radius of 3. Stopping it keeps its own
    // motion from closing the distance that the last check measures.
    player.unitBody()->SetPosition({7.5f, kHover, 0});
    player.unitBody()->SetVelocity(glm::vec3(0.0f));
    std::vector<float> steps;
    glm::vec3 last = t.Position();
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        steps.push_back(glm::length(t.Position() - last));
        last = t.Position();
    }
    ASSERT_NEAR(steps[0], 0.101f, 1e-5f);
    // The factor is applied before the move, so the first step is already 0.1 * 1.01 = 0.101,
    // followed by 0.10201 and 0.10303. The exponent is therefore i + 1.
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(steps[i], 0.1f * std::pow(1.01f, i + 1), 1e-5f) << i;
    // Step lengths carry no direction. Four steps add up to about 0.41, so a pull towards the
    // player must leave less than the initial 2.5.
    EXPECT_LT(glm::length(t.Position() - player.GetTransform().Position()), 2.5f) << "towards the player";
}

} // namespace
} // namespace vesk
