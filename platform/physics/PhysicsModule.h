#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/EngineModule.h"

namespace vesk {

class PhysicsWorld;
class Scene;

/// The physics of one engine: keeps one PhysicsWorld per scene that has physics components (made
/// when the first one switches on, dropped when the scene unloads) and steps them once per fixed
/// step of `Time::FixedDeltaTime()`. It also holds what its worlds share: gravity and the layer
/// collision matrix. An engine has at most one (`engine.AddModule<PhysicsModule>()`), which its
/// scenes reach as `Services().GetPhysics()`; engines side by side each have their own. Without
/// one, physics components keep their data but nothing moves.
class PhysicsModule final : public EngineModule {
public:
    /// Earth gravity, every layer pair colliding, no worlds yet.
    PhysicsModule();
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    /// Becomes the engine's physics; raises Error when the engine already has a physics module.
    void Attach(SceneServices& services) override;

    /// The world of `scene`, or nullptr while it has none.
    PhysicsWorld* FindWorld(const Scene& scene) const;
    /// The world of `scene`, made on first use.
    PhysicsWorld& WorldFor(Scene& scene);
    int WorldCount() const;

    const PhysicsSettings& Settings() const { return settings_; }
    /// m/s² for every body that uses gravity (default (0, -9.81, 0)); raises Error when not finite.
    void SetGravity(const glm::vec3& gravity);
    /// Makes layers `a` and `b` (0..31) ignore each other, or collide again; raises Error for a
    /// layer outside 0..31. Pairs already touching part at the next step.
    void IgnoreLayerCollision(int a, int b, bool ignore);

    /// One step of every world.
    void PhysicsStep(float dt) override;
    /// Drops the scene's world; its components stop being simulated.
    void SceneUnloading(Scene& scene) override;

private:
    void SettingsChanged();

    SceneServices* services_ = nullptr; // the engine's, once attached
    PhysicsSettings settings_;
    std::vector<std::unique_ptr<PhysicsWorld>> worlds_; // an empty slot is a world retired mid-step
    std::vector<std::unique_ptr<PhysicsWorld>> retired_; // unloaded while stepping; freed after it
    bool stepping_ = false;
};

} // namespace vesk
