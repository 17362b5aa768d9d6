#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk::test {

/// An engine on a throw-away asset folder that starts without any settings asset; tests write
/// the files they need and restart the engine to read them.
class CoreAssetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughCore();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() / ("vesk-core-assets-" + std::to_string(::getpid()) + "-" +
                                                         info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "settings");
        std::filesystem::create_directories(root / "prefabs");
        engine = MakeEngine(root.string());
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }

    void Write(const std::string& relativePath, const std::string& text) { std::ofstream(root / relativePath) << text; }
    /// Writes settings/CoreSettings.json and starts a fresh engine on the folder.
    void RestartWithCoreSettings(const std::string& json) {
        engine.reset();
        Write("settings/CoreSettings.json", json);
        engine = MakeEngine(root.string());
    }

    Scene& scene() { return engine->ActiveScene(); }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

} // namespace vesk::test
