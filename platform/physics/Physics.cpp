#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"

namespace vesk {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      RaycastHit& hit, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsModule::Get().ActiveWorld();
    return w && w->Raycast(origin, direction, maxDistance, mask, triggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsModule::Get().ActiveWorld();
    return w && w->Raycast(origin, direction, maxDistance, mask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = PhysicsModule::Get().ActiveWorld()) w->RaycastAll(origin, direction, maxDistance, mask, triggers, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                           LayerMask mask, QueryTriggers triggers) {
    std::vector<Collider*> found;
    if (PhysicsWorld* w = PhysicsModule::Get().ActiveWorld()) w->OverlapBox(center, halfExtents, rotation, mask, triggers, found);
    return found;
}

glm::vec3 Physics::Gravity() { return PhysicsModule::Get().Settings().gravity; }
void Physics::SetGravity(const glm::vec3& gravity) { PhysicsModule::Get().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsModule::Get().IgnoreLayerCollision(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return PhysicsModule::Get().Settings().layers.Ignores(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsModule::Get().ActiveWorld()) w->SyncTransforms();
}

} // namespace vesk
