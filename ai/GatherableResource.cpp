/*
 * Keeps a node's stock and shows it through the object's scale and active state.
 */
#include "ai/GatherableResource.h"

#include "platform/navigation/NavMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {

namespace {
constexpr float kSnapDistance = 5.0f;
}

// Enabling overwrites the count, so SetAvailable has to come after it to last.
void GatherableResource::OnEnable() { _available = _totalAvailable; }

bool GatherableResource::Take() {
    if (_available <= 0) return false;
    --_available;
    Resize();
    return true;
}

void GatherableResource::Resize() {
    if (_totalAvailable <= 0) return;
    // The division is done in floats: 5 units left of 20 give a scale of 0.25. A full node keeps
    // its scale.
    const float r = static_cast<float>(_available) / static_cast<float>(_totalAvailable);
    if (r <= 0.0f)
        GetGameObject().SetActive(false);
    else if (r < 1.0f)
        GetTransform().SetLocalScale(glm::vec3(r));
}

bool GatherableResource::Snap() {
    const auto point = NavMesh::SamplePosition(GetGameObject().GetScene(), GetTransform().Position(), kSnapDistance);
    if (!point) return false;
    GetTransform().SetPosition(*point);
    return true;
}

} // namespace vesk
