#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include <glm/glm.hpp>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "ride/InputController.h"
#include "ride/Player.h"
#include "tests/ride/RiderRig.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskHaptic.h"

namespace vesk::test {

/// Whether a RideFixture runs physics (a PhysicsModule and one fixed step of kStep per Frames frame).
enum class PhysicsMode { Off, On };

/// An engine with the ride types registered, its stored values in a temp folder of this fixture
/// and process, optionally physics, a log capture that keeps the console quiet, and builders of
/// riders that hover over sensing-only wheels.
class RideFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f; ///< seconds of one Frames frame and of one fixed step
    static constexpr float kMass = 200.0f; ///< kg of the riders built here
    /// Anchor height over the ground (m) at which both wheels sense it and nothing touches it.
    static constexpr float kHover = 0.4f;

    /// `tag` names the temp folder, vesk-<tag>-<pid>, so that fixtures and test processes do not
    /// share stored values.
    explicit RideFixture(const std::string& tag, PhysicsMode physicsMode = PhysicsMode::On)
        : dir(std::filesystem::temp_directory_path() / ("vesk-" + tag + "-" + std::to_string(::getpid()))),
          physicsMode_(physicsMode) {}

    void SetUp() override { Start(); }

    /// A copy of the shipped assets under dir/ride-assets whose GameplaySettings lists no level
    /// templates: the templates use the camera kit, whose types lie above the ride.
    std::string RideAssets() const {
        namespace fs = std::filesystem;
        const fs::path root = dir / "ride-assets";
        const fs::path settings = root / "settings" / "GameplaySettings.json";
        if (fs::exists(settings)) return root.string();
        fs::create_directories(root);
        fs::copy(VESK_TEST_ASSET_DIR, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::stringstream text;
        text << std::ifstream(settings).rdbuf();
        std::ofstream(settings, std::ios::trunc) << std::regex_replace(text.str(), std::regex(R"("levels"\s*:\s*\[[^\]]*\],)"), "");
        return root.string();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    /// Makes the engine on the asset folder `assets` (by default the shipped assets as RideAssets
    /// shows them), with its store in dir/store.
    void Start(const std::string& assets = "") {
        test::RegisterTypesThroughRide();
        engine = MakeEngine(assets.empty() ? RideAssets() : assets);
        engine->SetStore(KeyValueStore::Open(dir / "store"));
        if (physicsMode_ == PhysicsMode::On) {
            physics = &engine->AddModule<PhysicsModule>();
            engine->GetTime().SetFixedDeltaTime(kStep);
        }
        VeskHaptic::ResetLastTime();
    }

    Scene& scene() { return engine->ActiveScene(); }
    /// Runs `n` frames of kStep.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kStep);
    }
    /// Runs frames of 1/60 s until the engine's frame number is `frame`.
    void UntilFrame(std::int64_t frame) {
        while (engine->GetTime().FrameCount() < frame) engine->RunFrames(1);
    }

    /// A rider of type T (a Unit kind) named `name` at `position`, facing +x (its forward, local
    /// +z, turned onto world x), on a body of kMass without gravity or turning, over two wheels
    /// one metre ahead and behind that only sense the ground. With `sphereRadius` > 0 (m) the
    /// body also gets a sphere collider, so that triggers and walls see it.
    template <class T>
    T& HoveringRider(const std::string& name, const glm::vec3& position, float sphereRadius = 0.0f) {
        GameObject& root = scene().CreateObject(name);
        root.GetTransform().SetPosition(position);
        root.GetTransform().SetEulerAngles({0, 90, 0});
        Rigidbody& body = *root.AddComponent<Rigidbody>();
        body.SetMass(kMass);
        body.SetUseGravity(false);
        body.SetConstraints(RigidbodyConstraints::FreezeRotation);
        if (sphereRadius > 0) root.AddComponent<SphereCollider>()->SetRadius(sphereRadius);
        T& rider = *root.AddComponent<T>();
        rider._body = &body;
        rider._minVelocity = 0.0f;
        rider._frontWheel = &AddSensingWheel(scene(), root.GetTransform(), 1);
        rider._rearWheel = &AddSensingWheel(scene(), root.GetTransform(), -1);
        return rider;
    }

    /// The player hovering `height` above y = 0 at (0, z), with a new input controller in the
    /// scene fed by the scripted finger. Without gravity or a collider that touches anything,
    /// every velocity change of a step comes from the player's own pushes.
    Player& HoveringPlayer(float height = kHover, float z = 0.0f) {
        scene().CreateObject("Input").AddComponent<InputController>();
        return HoveringRider<Player>("Player", {0, height, z});
    }

    /// Runs the game and wins it through the facade's state machine.
    void Win() {
        GameStateMachine& machine = *CommonGameplayFacade::_stateMachine(engine->ActiveScene());
        machine.Push<RunningState>();
        machine.Push<WinState>();
        ASSERT_TRUE(machine.WasWin());
    }

    const std::filesystem::path dir;
    LogCapture log; // the sensing-only wheels and bare units report their missing body
    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine

private:
    const PhysicsMode physicsMode_;
};

} // namespace vesk::test
