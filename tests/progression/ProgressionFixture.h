#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk::test {

/// An engine on a throw-away asset folder (settings, prefabs, scenes written by each test) with a
/// save store in the same folder; Restart begins a new application run on the same files.
class ProgressionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughProgression();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        root = std::filesystem::temp_directory_path() / ("vesk-progression-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root);
        for (const char* folder : {"settings", "prefabs", "scenes"}) std::filesystem::create_directories(root / folder);
        Restart();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }

    void Write(const std::string& relativePath, const std::string& text) { std::ofstream(root / relativePath) << text; }

    /// A new engine on the folder: settings and the build list are read again, the store is kept.
    void Restart() {
        engine.reset();
        engine = MakeEngine(root.string());
        engine->SetStore(KeyValueStore::Open(root / "save"));
        engine->Scenes().ReadBuildList();
    }

    /// Writes `count` level templates "Template 0".."Template <count-1>", each at its own place,
    /// lists them in GameplaySettings and restarts.
    void WriteTemplates(int count) {
        std::string levels;
        for (int i = 0; i < count; ++i) {
            Write("prefabs/Template_" + std::to_string(i) + ".json",
                  R"({"name": "Template )" + std::to_string(i) + R"(", "transform": {"position": [)" +
                      std::to_string(i) + R"(, 1, 10], "rotation": [0, )" + std::to_string(10 * i) + ", 0]}}");
            levels += (i ? ", " : "") + std::string(R"({"asset": "prefabs/Template_)") + std::to_string(i) + R"(.json"})";
        }
        Write("settings/GameplaySettings.json", R"({"levels": [)" + levels + "]}");
        Restart();
    }

    /// The number k of the one "Template k" object in the active scene; -1 when there is none.
    /// Fails the test when there are several.
    int BuiltTemplate() const {
        int found = -1, count = 0;
        for (const auto& o : engine->ActiveScene().Objects())
            if (o && o->Name().rfind("Template ", 0) == 0) {
                found = std::stoi(o->Name().substr(9));
                ++count;
            }
        EXPECT_LE(count, 1) << "one level per scene";
        return found;
    }

    KeyValueStore& store() { return engine->Store(); }
    Scene& scene() { return engine->ActiveScene(); }
    GameStateMachine& machine() { return *CommonGameplayFacade::_stateMachine(engine->ActiveScene()); }

    /// Adds T on a new object, letting `configure` set its fields before it is switched on.
    template <class T>
    T& AddConfigured(const std::string& name, const std::function<void(T&)>& configure = nullptr) {
        GameObject& go = scene().CreateObject(name);
        go.SetActive(false);
        T& component = *go.AddComponent<T>();
        if (configure) configure(component);
        go.SetActive(true);
        return component;
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

} // namespace vesk::test
