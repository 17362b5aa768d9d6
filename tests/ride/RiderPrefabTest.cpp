/*
 * Places the shipped rider prefabs in a physics scene and checks how they look there. One test
 * compares the colours of named parts, read through ColourOf, across sixteen rivals and the
 * player, so renaming a painted part in a prefab makes it fail. The other lands a player on a
 * slab, burns nitro at a held speed and follows the exhaust's particles until they are gone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameplaySettings.h"
#include "platform/data/AssetDatabase.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "ride/InputController.h"
#include "ride/Player.h"
#include "ride/RandomEnemyMaterial.h"
#include "tests/ride/RideFixture.h"
#include "tests/ride/RiderRig.h"

namespace vesk {
namespace {

using Rgb = std::tuple<float, float, float>;

// A missing part records a failure and yields black, so the caller goes on to its other parts. The
// part must carry a MeshRenderer; alpha is left out of the result.
Rgb ColourOf(const GameObject& rider, const std::string& part) {
    const Transform* t = rider.GetTransform().Find(part);
    if (!t) {
        ADD_FAILURE() << "no part " << part;
        return {};
    }
    const Color c = t->GetGameObject().GetComponent<MeshRenderer>()->material.color;
    return {c.r, c.g, c.b};
}

// The parts a rider's paint must reach, so that the whole racer reads as one colour.
const std::vector<std::string> kPainted{"Model/Backpack/Torso", "Model/Head", "Model/Backpack/UpperArmL",
                                        "Model/Backpack/ForearmR", "Frame/Fairing", "Frame/Tank", "Frame/Tail",
                                        "FrontWheel/Rim/Hub", "RearWheel/Rim/Hub"};

// The shipped rider prefabs in a scene with physics, as the game places them.
class RiderPrefabTest : public test::RideFixture {
protected:
    RiderPrefabTest() : RideFixture("rider-prefab") {}

    // The 90 degree turn about y points the rider's forward, local +z, along world +x.
    GameObject& Place(const std::string& prefab, const glm::vec3& at) {
        GameObject* original = engine->Assets().LoadPrefab(prefab);
        EXPECT_NE(original, nullptr) << prefab;
        return scene().Instantiate(*original, at, glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    }
};

TEST_F(RiderPrefabTest, EveryRivalWearsOnePaintOfTheSettingsOnAllItsPaintedParts) {
    // A set drops repeated colours, so the size check below counts distinct paints.
    std::set<Rgb> offered;
    for (const Material& m : GameplaySettings::InstanceOrDefaults(scene()).enemyMaterials)
        offered.insert({m.color.r, m.color.g, m.color.b});
    ASSERT_GE(offered.size(), 3u);
    std::vector<GameObject*> rivals;
    for (int i = 0; i < 16; ++i) rivals.push_back(&Place("prefabs/Rival.json", {i * 10.0f, 50, 0}));
    GameObject& player = Place("prefabs/Player.json", {0, 50, 20});
    Frames(1);
    std::set<Rgb> worn;
    for (GameObject* rival : rivals) {
        const Rgb paint = ColourOf(*rival, kPainted[0]);
        EXPECT_TRUE(offered.count(paint));
        worn.insert(paint);
        for (const std::string& part : kPainted) EXPECT_EQ(ColourOf(*rival, part), paint) << part;
        EXPECT_NE(ColourOf(*rival, "FrontWheel/Tyre"), paint) << "tyres stay black";
    }
    // With three paints drawn evenly and independently, sixteen equal rivals would come up about
    // once in 14 million runs.
    EXPECT_GT(worn.size(), 1u) << "rivals differ";
    // The player keeps its own blue, a colour no rival wears.
    const Rgb blue = ColourOf(player, kPainted[0]);
    EXPECT_FALSE(offered.count(blue));
    EXPECT_GT(std::get<2>(blue), std::get<0>(blue) + 0.5f);
    for (const std::string& part : kPainted) EXPECT_EQ(ColourOf(player, part), blue) << part;
}

TEST_F(RiderPrefabTest, ThePlayersExhaustFlamesOnlyWhileNitroBurnsAndTheFlameStaysOnThePipe) {
    scene().CreateObject("Input").AddComponent<InputController>();
    test::AddGroundSlab(scene(), -100, 1000);
    GameObject& rival = Place("prefabs/Rival.json", {-50, 50, 0});
    GameObject& object = Place("prefabs/Player.json", {0, 0.8f, 0});
    Player& player = *object.GetComponent<Player>();
    // The player drops from 0.8 m onto the slab; the loop gives it at most 50 frames, 1 s, to
    // land.
    for (int i = 0; i < 50 && !player.isGrounded(); ++i) Frames(1);
    ASSERT_TRUE(player.isGrounded());
    ParticleSystem* flame = player._nosFX.Get();
    ASSERT_NE(flame, nullptr);
    EXPECT_FALSE(flame->IsPlaying());
    EXPECT_EQ(flame->ParticleCount(), 0);
    EXPECT_EQ(rival.GetComponentInChildren<ParticleSystem>(), nullptr) << "rivals burn no nitro";

    player.setNitroValue(1.0f);
    player.StartUsingNitro();
    for (int i = 0; i < 10; ++i) {
        // Set anew before each frame, so that the pushes of earlier frames do not add up and the
        // speed starts each one at 60 m/s.
        player.unitBody()->SetVelocity({60, 0, 0});
        Frames(1);
    }
    EXPECT_TRUE(flame->IsPlaying());
    ASSERT_GT(flame->ParticleCount(), 5);
    // At 60 m/s a particle left behind would be metres away after a frame or two.
    const glm::vec3 nozzle = flame->GetTransform().Position();
    // 60 m/s is 1.2 m in a 0.02 s frame, so the 2.5 m limit allows about two frames of travel.
    for (const Particle& p : flame->Particles()) EXPECT_LT(glm::length(p.position - nozzle), 2.5f);

    player.StopUsingNitro();
    EXPECT_FALSE(flame->IsPlaying());
    // Stopping ends the playing at once but not the live particles; 30 frames give them 0.6 s to
    // die.
    Frames(30);
    EXPECT_EQ(flame->ParticleCount(), 0) << "the last flames burn out";
}

} // namespace
} // namespace vesk
