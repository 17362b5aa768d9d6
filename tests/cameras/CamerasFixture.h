#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/camera/VirtualCamera.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk::test {

/// An engine with physics and its own save store for one test of cameras/.
class CamerasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughCameras();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("vesk-cameras-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        StartEngine();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    /// A fresh engine and scene on the same save store (a later run of the game).
    void StartEngine() {
        engine.reset();
        engine = MakeEngine();
        engine->SetStore(KeyValueStore::Open(dir));
        physics = &engine->AddModule<PhysicsModule>();
    }
    Scene& scene() { return engine->ActiveScene(); }

    /// A switched-off object, with a virtual camera unless told otherwise; the test adds its
    /// components and switches it on, so every component sees the others at set-up.
    GameObject& CameraObject(const std::string& name = "Cam", bool withCamera = true) {
        GameObject& go = scene().CreateObject(name);
        go.SetActive(false);
        if (withCamera) go.AddComponent<VirtualCamera>();
        return go;
    }
    /// A body moving at `velocity` (m/s) without gravity or drag, so the speed holds.
    Rigidbody& MovingBody(const glm::vec3& velocity) {
        GameObject& go = scene().CreateObject("Body");
        Rigidbody& body = *go.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity(velocity);
        return body;
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine
};

} // namespace vesk::test
