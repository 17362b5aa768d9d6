/*
 * Draws one template per call and returns its copy, parented to this object.
 */
#include "gameplay/TemplateSpawner.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {

GameObject* TemplateSpawner::Spawn() {
    const GameObject* original = EnumerableSugar::GetRandomElement(_prefabs).Get();
    // Covers an entry left empty as well as a destroyed template; the draw is not repeated with
    // another entry.
    if (!original)
        throw Error(TypeLabel() + " on '" + Name() + "': the drawn template is missing or destroyed");
    Transform& self = GetTransform();
    return &GetGameObject().GetScene().Instantiate(*original, self.Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &self);
}

} // namespace vesk
