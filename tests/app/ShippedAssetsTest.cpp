#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/storage/KeyValueStore.h"
#include "ride/ProceduralTrack.h"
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

} // namespace
} // namespace vesk
