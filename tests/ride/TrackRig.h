#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "ride/InputController.h"
#include "ride/Unit.h"
#include "tests/ride/RideFixture.h"

namespace vesk::test {

/// A ride fixture on an asset folder with known gate and haptic settings, and riders that fly
/// straight (no gravity, no ground) on a sphere collider, with an input controller in the scene.
class TrackFixture : public RideFixture {
protected:
    static constexpr float kGoodFactor = 300.0f;
    static constexpr float kAntiFactor = 100.0f;
    static constexpr int kMediumMs = 40;
    static constexpr int kMediumAmplitude = 120;

    TrackFixture() : RideFixture("track") {}

    void SetUp() override {
        std::filesystem::create_directories(dir / "settings");
        Write("settings/GameplaySettings.json",
              R"({"gatesStringAfter": " NOS", "gatesGoodSpeedFactor": 300, "gatesAntiSpeedFactor": 100})");
        Write("settings/HapticSettings.json", R"({"mediumAmplitude": 120, "mediumDuration": 40})");
        Start(dir.string());
        scene().CreateObject("Input").AddComponent<InputController>();
    }

    /// A rider of type T (Player, or Unit for a rival) at `position`, facing +x.
    template <class T>
    T& Rider(const glm::vec3& position = glm::vec3(0.0f)) {
        return HoveringRider<T>(std::is_same_v<T, Unit> ? "Rival" : "Player", position, 0.5f);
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

private:
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
};

} // namespace vesk::test
