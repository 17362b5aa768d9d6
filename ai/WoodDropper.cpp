/*
 * Spawns a resource node by copying a template into the dropper's own scene and then replacing the
 * copy's stock with the dropped load.
 */
#include "ai/WoodDropper.h"

#include <glm/gtc/quaternion.hpp>

#include "ai/GatherableResource.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace vesk {

GatherableResource* WoodDropper::Drop(int count, const glm::vec3& position) {
    const GatherableResource* prefab = _prefab.Get();
    // Checked before anything is created, so a missing template leaves the scene unchanged.
    if (!prefab) {
        Log::Error("WoodDropper on '" + Name() + "' has no _prefab; the dropped load is lost");
        return nullptr;
    }
    // The quaternion takes w first, so this is the identity rotation.
    GameObject& copy = GetGameObject().GetScene().Instantiate(prefab->GetGameObject(), position, glm::quat(1, 0, 0, 0));
    // Its enable step filled it from _totalAvailable; it holds the load instead.
    GatherableResource* node = copy.GetComponent<GatherableResource>();
    if (node) node->SetAvailable(count);
    return node;
}

} // namespace vesk
