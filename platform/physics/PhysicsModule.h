#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/EngineModule.h"

namespace vesk {

class PhysicsWorld;
class Scene;
class ActiveSceneSource;

/// The physics of the running game: keeps one PhysicsWorld per scene that has physics components
/// (made when the first one switches on, dropped when the scene unloads) and steps them once per
/// fixed step of `Time::FixedDeltaTime()`. It also holds what every world shares: gravity and the
/// layer collision matrix. One exists at a time, made by the engine
/// (`engine.AddModule<PhysicsModule>(engine.Scenes())`) and gone with it. Without one, physics
/// components keep their data but nothing moves.
class PhysicsModule final : public EngineModule {
public:
    /// Finds the active scene through `scenes`, which must outlive it; raises Error when a module
    /// already exists.
    explicit PhysicsModule(const ActiveSceneSource& scenes);
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    /// The running module; raises Error when there is none.
    static PhysicsModule& Get();
    static bool Exists();

    /// The world of `scene`, or nullptr while it has none.
    PhysicsWorld* FindWorld(const Scene& scene) const;
    /// The world of `scene`, made on first use.
    PhysicsWorld& WorldFor(Scene& scene);
    /// The world of the active scene, or nullptr.
    PhysicsWorld* ActiveWorld() const;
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

    const ActiveSceneSource& scenes_;
    PhysicsSettings settings_;
    std::vector<std::unique_ptr<PhysicsWorld>> worlds_; // an empty slot is a world retired mid-step
    std::vector<std::unique_ptr<PhysicsWorld>> retired_; // unloaded while stepping; freed after it
    bool stepping_ = false;
};

} // namespace vesk
