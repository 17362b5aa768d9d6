#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "gameplay/Coin.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/storage/KeyValueStore.h"
#include "ride/Enemy.h"
#include "ride/EnemyKiller.h"
#include "ride/Finish.h"
#include "ride/FinishReward.h"
#include "ride/NitroRefill.h"
#include "ride/ProceduralTrack.h"
#include "ride/SpeedChanger.h"
#include "tests/app/GameEngine.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Every shipped settings file and scene loads with the game's types and logs no error.
TEST(ShippedAssets, EverySettingsFileAndSceneLoads) {
    // As the game runs them: with physics.
    const auto saveDir = std::filesystem::temp_directory_path() / ("vesk-shipped-" + std::to_string(::getpid()));
    auto engine = test::MakeGameEngine(saveDir);
    test::LogCapture log;
    ASSERT_NO_THROW(engine->Assets().PreloadSettings());
    // The game scene builds one of these templates on every load.
    const GameplaySettings* gameplay = CommonGameplayFacade::_gameData(engine->ActiveScene());
    ASSERT_NE(gameplay, nullptr);
    EXPECT_GE(gameplay->levels.size(), 3u);
    for (const Ref<GameObject>& level : gameplay->levels) EXPECT_TRUE(level) << "a level template is missing";
    ASSERT_NO_THROW(engine->Scenes().ReadBuildList());
    ASSERT_GT(engine->Scenes().SceneCount(), 0);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VESK_TEST_ASSET_DIR) / "scenes")) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".json" || name == "build") continue;
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(engine->Scenes().LoadSceneNow(name));
        engine->RunFrames(3);
        // Headless runs draw nothing, so a missing texture would only show in a window.
        for (const MeshRenderer* renderer : engine->ActiveScene().FindObjectsOfType<MeshRenderer>()) {
            const std::string& texture = renderer->material.texture;
            EXPECT_TRUE(texture.empty() || engine->Assets().Exists(texture)) << texture;
        }
    }
    for (const std::string& name : engine->Scenes().BuildList())
        EXPECT_TRUE(engine->Assets().Exists("scenes/" + name + ".json")) << name;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    engine.reset();
    std::filesystem::remove_all(saveDir);
}

// Every shipped theme dresses a track with its road, ground and scenery, and logs no error.
TEST(ShippedAssets, EveryThemeDressesATrack) {
    const auto saveDir = std::filesystem::temp_directory_path() / ("vesk-themes-" + std::to_string(::getpid()));
    auto engine = test::MakeGameEngine(saveDir);
    test::LogCapture log;
    int themes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VESK_TEST_ASSET_DIR) / "settings/themes")) {
        const std::string path = "settings/themes/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        GameObject& o = engine->ActiveScene().CreateObject(path);
        o.SetActive(false);
        auto* track = o.AddComponent<ProceduralTrack>();
        track->_length = 800;
        track->_theme.path = path;
        o.SetActive(true);
        GameObject* dressing = nullptr;
        for (Transform* child : o.GetTransform().Children())
            if (child->GetGameObject().Name() == ProceduralTrack::kDressingName) dressing = &child->GetGameObject();
        ASSERT_NE(dressing, nullptr);
        EXPECT_GT(dressing->GetComponentsInChildren<MeshRenderer>(true).size(), 100u) << "road, ground and scenery";
        engine->ActiveScene().DestroyImmediate(o);
        ++themes;
    }
    EXPECT_EQ(themes, 8);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    engine.reset();
    std::filesystem::remove_all(saveDir);
}

// Every level template stands its pieces on its own track: gates, finish, panes and chests on the
// surface, coins and rivals a metre over it, nitro canisters hovering, mud puddles lying on it;
// and its finish leaves track enough for the winner to ride on.
TEST(ShippedAssets, LevelTemplatesStandTheirPiecesOnTheirTrack) {
    const auto saveDir = std::filesystem::temp_directory_path() / ("vesk-levels-" + std::to_string(::getpid()));
    auto engine = test::MakeGameEngine(saveDir);
    test::LogCapture log;
    ASSERT_NO_THROW(engine->Assets().PreloadSettings());
    const GameplaySettings* gameplay = CommonGameplayFacade::_gameData(engine->ActiveScene());
    ASSERT_NE(gameplay, nullptr);
    EXPECT_GE(gameplay->levels.size(), 8u);
    // Metres over the surface at which each kind of piece stands; the mud's zone floats over its puddle.
    const auto lift = [](const GameObject& piece) -> std::optional<float> {
        if (piece.GetComponent<SpeedChanger>() || piece.GetComponent<Finish>() || piece.GetComponent<FinishReward>() ||
            piece.GetComponent<EasyFinishReward>())
            return 0.0f;
        if (piece.GetComponent<Coin>() || piece.GetComponent<Enemy>()) return 1.0f;
        if (piece.GetComponent<NitroRefill>()) return 1.6f;
        if (piece.GetComponent<EnemyKiller>()) return 2.05f;
        return std::nullopt;
    };
    for (const Ref<GameObject>& level : gameplay->levels) {
        ASSERT_TRUE(level);
        SCOPED_TRACE(level->Name());
        GameObject& copy = engine->ActiveScene().Instantiate(*level);
        const ProceduralTrack* track = nullptr;
        for (const Transform* child : copy.GetTransform().Children())
            if (!track) track = child->GetGameObject().GetComponent<ProceduralTrack>();
        ASSERT_NE(track, nullptr);
        ASSERT_GE(track->Heights().size(), 2u);
        int placed = 0;
        float finishX = track->EndX();
        for (const Transform* child : copy.GetTransform().Children()) {
            const GameObject& piece = child->GetGameObject();
            const std::optional<float> over = lift(piece);
            if (!over) continue;
            ++placed;
            const glm::vec3 at = child->Position();
            EXPECT_GE(at.x, track->StartX()) << piece.Name();
            EXPECT_LE(at.x, track->EndX()) << piece.Name();
            EXPECT_LE(std::abs(at.z), track->_width / 2) << piece.Name();
            EXPECT_NEAR(at.y - track->HeightAt(at.x), *over, 0.05f) << piece.Name() << " at x " << at.x;
            if (piece.GetComponent<Finish>()) finishX = at.x;
        }
        EXPECT_GT(placed, 20);
        EXPECT_LE(finishX, track->EndX() - 500.0f) << "the finish leaves the winner track to ride on";
        engine->ActiveScene().DestroyImmediate(copy);
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    engine.reset();
    std::filesystem::remove_all(saveDir);
}

} // namespace
} // namespace vesk
