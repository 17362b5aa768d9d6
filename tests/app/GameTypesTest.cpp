#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameTypes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldTraits.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// The game's registration reaches every folder, and in layer order: a folder registered before the
// ones it derives from throws for the missing base.
TEST(GameTypes, RegistersEveryFolderFromThePlatformUp) {
    ASSERT_NO_THROW(app::RegisterGameTypes());
    const TypeRegistry& r = TypeRegistry::Get();
    for (const char* name : {"Transform", "SmartScript", "FpsCounter", "FadeAnimation", "GameProgressionDatabase",
                             "PrefabSpawner", "VeskButton", "Player", "SoundPreset", "Analytics"})
        EXPECT_NE(r.Find(name), nullptr) << name;
}

// The numbers of the game's types that size an allocation or a loop, or that would keep a ride
// from ending, are refused at load beyond their range: one error naming file, field and range.
TEST(GameTypes, NumbersThatWouldCostTooMuchAreLoadErrors) {
    app::RegisterGameTypes();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("vesk-costly-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "settings");
    std::ofstream(root / "scenes" / "Keep.json") << R"({"objects": [{"name": "Keeper"}]})";
    auto engine = test::MakeEngine(root.string());
    engine->Scenes().LoadSceneNow("Keep");
    const struct {
        const char* type;  // an asset type read from settings/<type>.json, or "" for a component in a scene
        const char* text;  // the component, or the asset file
        const char* pointer;
        const char* problem;
    } cases[] = {
        {"", R"({"type": "ProceduralTrack", "_length": 1e9})", "/objects/0/components/0/_length",
         "expected a number in 0..20000, got 1e+09"},
        {"", R"({"type": "ProceduralTrack", "_length": 2147483648})", "/objects/0/components/0/_length",
         "expected a number in 0..20000, got 2.147484e+09"},
        {"", R"({"type": "ProceduralTrack", "_step": 0.001})", "/objects/0/components/0/_step",
         "expected a number in 0.25..100, got 0.001"},
        {"", R"({"type": "MeshRenderer", "shape": "Sphere", "segments": 20000})", "/objects/0/components/0/segments",
         "expected an integer in 3..256, got 20000"},
        {"", R"({"type": "Enemy", "_minVelocity": 1e38})", "/objects/0/components/0/_minVelocity",
         "expected a number in 0..150, got 1e+38"},
        {"", R"({"type": "NitroController", "_coinsCountPerSecond": 1e30})", "/objects/0/components/0/_coinsCountPerSecond",
         "expected a number in 0..100, got 1e+30"},
        {"", R"({"type": "ObjectPool", "_size": 100000000})", "/objects/0/components/0/_size",
         "expected an integer in 0..10000, got 100000000"},
        {"PoolType", R"({"poolName": "Coins", "size": 2000000000})", "/size", "expected an integer in 0..10000, got 2000000000"},
        {"CoreSettings", R"({"defaultBunchData": {"count": [6, 1e7]}})", "/defaultBunchData/count/1",
         "expected a number in 0..1000, got 1e+07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const bool asset = c.type[0] != '\0';
        const std::string file = asset ? std::string("settings/") + c.type + ".json" : "scenes/Bad.json";
        std::ofstream(root / file) << (asset ? std::string(c.text) : R"({"objects": [{"name": "A", "components": [)" + std::string(c.text) + "]}]}");
        try {
            if (asset) engine->Assets().LoadSettings(*TypeRegistry::Get().Find(c.type));
            else engine->Scenes().LoadSceneNow("Bad");
            ADD_FAILURE() << "loaded without an error";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.JsonPath(), c.pointer);
            EXPECT_EQ(e.Problem(), c.problem);
        }
        EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Keep");
        EXPECT_NE(engine->ActiveScene().Find("Keeper"), nullptr);
        std::filesystem::remove(root / file);
    }
    engine.reset();
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace vesk
