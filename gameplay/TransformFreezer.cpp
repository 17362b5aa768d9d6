/*
 * Records the world placement at creation and writes the frozen parts back at each update, over
 * whatever moved the object meanwhile.
 */
#include "gameplay/TransformFreezer.h"

#include "platform/scene/Transform.h"

namespace vesk {

void TransformFreezer::Awake() {
    initialPosition = GetTransform().Position();
    initialRotation = GetTransform().Rotation();
}

void TransformFreezer::Update() {
    Transform& t = GetTransform();
    // Starts from the current position, so axes that are not frozen keep their movement.
    glm::vec3 p = t.Position();
    if (freezeX) p.x = initialPosition.x;
    if (freezeY) p.y = initialPosition.y;
    if (freezeZ) p.z = initialPosition.z;
    t.SetPosition(p);
    if (freezeRotation) t.SetRotation(initialRotation);
}

} // namespace vesk
