/*
 * Static entry points that forward queries to a scene's PhysicsWorld and settings to its
 * PhysicsModule. Queries look the world up with FindWorld and treat a missing one as empty space.
 * Gravity and layer settings need only the module, so they work before the scene has a world.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// Each function here passes through this call, so a missing module raises Error even for a query
// that would hit nothing.
PhysicsModule& ModuleOf(const Scene& scene) { return scene.Services().GetPhysics(); }

// The scene's world, or nullptr while none of its components has switched physics on.
PhysicsWorld* WorldOf(const Scene& scene) { return ModuleOf(scene).FindWorld(scene); }

} // namespace

// Without a world the && stops before the call, so the result is false and hit stays untouched.
bool Physics::Raycast(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask, RaycastHit& hit, QueryTriggers triggers) {
    PhysicsWorld* w = WorldOf(scene);
    return w && w->Raycast(origin, direction, maxDistance, mask, triggers, &hit);
}

// Passes nullptr for the hit, as the caller wants only the yes or no.
bool Physics::Raycast(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = WorldOf(scene);
    return w && w->Raycast(origin, direction, maxDistance, mask, triggers, nullptr);
}

// The world fills the list; without one it is returned empty.
std::vector<RaycastHit> Physics::RaycastAll(const Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = WorldOf(scene)) w->RaycastAll(origin, direction, maxDistance, mask, triggers, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapBox(const Scene& scene, const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, LayerMask mask, QueryTriggers triggers) {
    std::vector<Collider*> found;
    if (PhysicsWorld* w = WorldOf(scene)) w->OverlapBox(center, halfExtents, rotation, mask, triggers, found);
    return found;
}

glm::vec3 Physics::Gravity(const Scene& scene) { return ModuleOf(scene).Settings().gravity; }
void Physics::SetGravity(const Scene& scene, const glm::vec3& gravity) { ModuleOf(scene).SetGravity(gravity); }

void Physics::IgnoreLayerCollision(const Scene& scene, int a, int b, bool ignore) {
    ModuleOf(scene).IgnoreLayerCollision(a, b, ignore);
}

// Ignores raises Error for a layer outside 0..31, so a bad number is not mistaken for an ignored
// pair.
bool Physics::GetIgnoreLayerCollision(const Scene& scene, int a, int b) {
    return ModuleOf(scene).Settings().layers.Ignores(a, b);
}

// With no world there is nothing to bring up to date, so the call does nothing.
void Physics::SyncTransforms(const Scene& scene) {
    if (PhysicsWorld* w = WorldOf(scene)) w->SyncTransforms();
}

} // namespace vesk
