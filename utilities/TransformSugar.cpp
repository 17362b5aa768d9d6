#include "utilities/TransformSugar.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk {

void TransformSugar::ClearChildren(Transform& t) {
    // Destroy hooks may destroy or re-parent siblings: work on handles taken beforehand.
    std::vector<Ref<GameObject>> children;
    children.reserve(t.Children().size());
    for (Transform* child : t.Children()) children.emplace_back(&child->GetGameObject());
    for (const Ref<GameObject>& child : children)
        if (GameObject* o = child.Get()) DestroyImmediate(*o);
}

} // namespace vesk
