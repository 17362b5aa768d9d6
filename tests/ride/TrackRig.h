#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "ride/InputController.h"
#include "ride/RideTypes.h"
#include "ride/Unit.h"
#include "tests/ride/RiderRig.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskHaptic.h"

namespace vesk::test {

/// An engine on a fixture asset folder with known gate and haptic settings, physics with one
/// fixed step per frame, and riders that fly straight (no gravity, no ground) on a sphere collider.
class TrackFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    static constexpr float kMass = 200.0f;
    static constexpr float kGoodFactor = 300.0f;
    static constexpr float kAntiFactor = 100.0f;
    static constexpr int kMediumMs = 40;
    static constexpr int kMediumAmplitude = 120;

    void SetUp() override {
        RegisterRideTypes();
        std::filesystem::create_directories(root / "settings");
        Write("settings/GameplaySettings.json",
              R"({"gatesStringAfter": " NOS", "gatesGoodSpeedFactor": 300, "gatesAntiSpeedFactor": 100})");
        Write("settings/HapticSettings.json", R"({"mediumAmplitude": 120, "mediumDuration": 40})");
        engine = MakeEngine(root.string());
        engine->SetStore(KeyValueStore::Open(root / "store"));
        physics = std::make_unique<PhysicsModule>();
        engine->GetTime().SetFixedDeltaTime(kStep);
        VeskHaptic::ResetLastTime();
        scene().CreateObject("Input").AddComponent<InputController>();
    }
    void TearDown() override {
        physics.reset();
        engine.reset();
        std::filesystem::remove_all(root);
    }

    Scene& scene() { return engine->ActiveScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kStep);
    }

    /// A rider of type T (Player, or Unit for a rival) at `position`, facing +x.
    template <class T>
    T& Rider(const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject& o = scene().CreateObject(std::is_same_v<T, Unit> ? "Rival" : "Player");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles({0, 90, 0});
        Rigidbody& body = *o.AddComponent<Rigidbody>();
        body.SetMass(kMass);
        body.SetUseGravity(false);
        body.SetConstraints(RigidbodyConstraints::FreezeRotation);
        o.AddComponent<SphereCollider>()->SetRadius(0.5f);
        T& rider = *o.AddComponent<T>();
        rider._body = &body;
        rider._minVelocity = 0.0f;
        rider._frontWheel = &AddSensingWheel(scene(), o.GetTransform(), 1);
        rider._rearWheel = &AddSensingWheel(scene(), o.GetTransform(), -1);
        return rider;
    }

    /// A static trigger box of `size` centred at `position`.
    GameObject& Zone(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(2.0f)) {
        GameObject& o = scene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        BoxCollider& box = *o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        return o;
    }

    /// Moves a rider's body to `position` at once (as a teleport).
    static void Teleport(Unit& rider, const glm::vec3& position) { rider.unitBody()->SetPosition(position); }

    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vesk-track-" + std::to_string(::getpid()));
    LogCapture log; // the sensing-only wheels report their missing body
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsModule> physics;

private:
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
};

} // namespace vesk::test
