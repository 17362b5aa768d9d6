/*
 * Finds, makes, steps and frees the physics worlds, one per scene. Worlds read settings_ by
 * reference, so a setter changes that one copy and SettingsChanged then has each live world apply
 * it. A scene unloaded during a step leaves an empty slot in worlds_, which is why the loops here
 * test for null until PhysicsStep compacts the vector.
 */
#include "platform/physics/PhysicsModule.h"

#include <cmath>

#include "platform/base/Error.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneServices.h"

namespace vesk {

PhysicsModule::PhysicsModule() = default;

void PhysicsModule::Attach(SceneServices& services) {
    if (services.physics) throw Error("a physics module is already running");
    services.physics = this;
    services_ = &services;
}

PhysicsModule::~PhysicsModule() {
    // Worlds let their components go before they are freed.
    worlds_.clear();
    retired_.clear();
    if (services_) services_->physics = nullptr;
}

PhysicsWorld* PhysicsModule::FindWorld(const Scene& scene) const {
    for (const auto& w : worlds_)
        if (w && &w->GetScene() == &scene) return w.get();
    return nullptr;
}

PhysicsWorld& PhysicsModule::WorldFor(Scene& scene) {
    if (PhysicsWorld* w = FindWorld(scene)) return *w;
    worlds_.push_back(std::make_unique<PhysicsWorld>(scene, settings_));
    return *worlds_.back();
}

int PhysicsModule::WorldCount() const {
    int n = 0;
    for (const auto& w : worlds_) n += w ? 1 : 0;
    return n;
}

void PhysicsModule::SetGravity(const glm::vec3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z))
        throw Error("gravity must be finite");
    settings_.gravity = gravity;
    SettingsChanged();
}

void PhysicsModule::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Applying settings takes every object out of the broad phase and back in, so a call that
    // changes nothing must not trigger it.
    const LayerCollisionMatrix before = settings_.layers;
    settings_.layers.SetIgnore(a, b, ignore);
    if (settings_.layers != before) SettingsChanged();
}

void PhysicsModule::SettingsChanged() {
    for (const auto& w : worlds_)
        if (w) w->SettingsChanged();
}

void PhysicsModule::PhysicsStep(float dt) {
    stepping_ = true;
    // By index: a callback may load a scene, which adds a world or retires one.
    for (size_t i = 0; i < worlds_.size(); ++i) {
        // The pointer outlives an unload from inside Step: SceneUnloading moves the world to
        // retired_, which is cleared only after the loop. A world added by a callback is stepped
        // in this same pass, as size() is read anew each time.
        PhysicsWorld* w = worlds_[i].get();
        if (w) w->Step(dt);
    }
    stepping_ = false;
    std::erase(worlds_, nullptr);
    retired_.clear();
}

void PhysicsModule::SceneUnloading(Scene& scene) {
    for (auto& w : worlds_) {
        if (!w || &w->GetScene() != &scene) continue;
        if (!stepping_) {
            // Only empties the slot; erasing here would invalidate the loop's iterators.
            w.reset();
            continue;
        }
        // Still running its callbacks: its components go now, the world after the step.
        w->DetachAll();
        retired_.push_back(std::move(w));
    }
    if (!stepping_) std::erase(worlds_, nullptr);
}

} // namespace vesk
