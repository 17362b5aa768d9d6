#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskMath.h"

namespace vesk::test {

/// An engine on the shipped assets with the gameplay kit registered, a fixed random seed, and
/// helpers to run game time; WithPhysics adds a physics module, UseAssetFolder moves the engine
/// to a throw-away asset folder that tests fill with scene and prefab files.
class GameplayFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        test::RegisterTypesThroughGameplay();
        VeskMath::Seed(7);
        engine = MakeEngine();
    }
    void TearDown() override {
        engine.reset();
        if (!root.empty()) std::filesystem::remove_all(root);
    }

    /// A fresh engine on the shipped assets (time back at 0), for tests that loop over cases.
    void Restart() {
        engine.reset();
        physics = nullptr;
        engine = MakeEngine();
    }
    Scene& scene() { return engine->ActiveScene(); }
    void WithPhysics() { physics = &engine->AddModule<PhysicsModule>(); }
    /// Runs frames of kFrame until the game time reaches `seconds`.
    void RunUntil(double seconds) {
        while (engine->GetTime().GameTime() < seconds - 1e-9) engine->Frame(kFrame);
    }
    double Now() { return engine->GetTime().GameTime(); }

    /// Restarts the engine on an empty temporary asset folder with scenes/ and prefabs/.
    void UseAssetFolder() {
        engine.reset();
        physics = nullptr;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() / ("vesk-gameplay-" + std::to_string(::getpid()) + "-" +
                                                         info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        engine = MakeEngine(root.string());
    }
    void Write(const std::string& relativePath, const std::string& text) { std::ofstream(root / relativePath) << text; }
    /// Writes scenes/<name>.json and loads it now.
    void LoadScene(const std::string& name, const std::string& json) {
        Write("scenes/" + name + ".json", json);
        engine->Scenes().LoadSceneNow(name);
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine
};

} // namespace vesk::test
