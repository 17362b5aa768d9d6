#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk::test {

/// An engine on a throw-away asset folder with a save store, a 1080 x 1920 screen, one canvas
/// (one canvas unit per pixel) and an event system fed by hand.
class InterfaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughInterface();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        root = std::filesystem::temp_directory_path() / ("vesk-interface-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root);
        for (const char* folder : {"settings", "scenes"}) std::filesystem::create_directories(root / folder);
        engine = MakeEngine(root.string());
        engine->SetStore(KeyValueStore::Open(root / "save"));
        engine->SetScreen({1080, 1920});
        events = &engine->AddModule<EventSystem>(&engine->Scenes()); // fed by hand, it reads no input in the frame
        canvas = GetScene().CreateObject("Canvas").AddComponent<Canvas>();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }

    Scene& GetScene() { return engine->ActiveScene(); }
    void Write(const std::string& relativePath, const std::string& text) { std::ofstream(root / relativePath) << text; }

    /// An inactive element of `size` at `position` (canvas units from the parent's centre) with an
    /// Image, under `parent` (the canvas when missing). Add components, set them up, then activate.
    GameObject& MakeElement(const std::string& name, glm::vec2 position, glm::vec2 size = {200, 100},
                            GameObject* parent = nullptr) {
        GameObject& go = GetScene().CreateObject(name, &(parent ? *parent : canvas->GetGameObject()).GetTransform());
        go.SetActive(false);
        RectTransform& rt = RectTransform::Of(go);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        go.AddComponent<Image>();
        return go;
    }

    /// Lays the canvas out and feeds one reading of the mouse at `position` (screen pixels).
    void Pointer(glm::vec2 position, bool pressed) {
        canvas->UpdateLayout();
        PointerSample s;
        s.position = position;
        s.pressed = pressed;
        events->Feed(s);
    }
    /// Screen pixels of a point given in canvas units from the screen's centre.
    static glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(540, 960) + fromCentre; }
    /// Press and release at the same place.
    void Tap(glm::vec2 position) {
        Pointer(position, true);
        Pointer(position, false);
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
    EventSystem* events = nullptr; // owned by the engine
    Canvas* canvas = nullptr;
};

} // namespace vesk::test
