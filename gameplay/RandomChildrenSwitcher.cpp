/*
 * Picks one direct child at random to stay on, once, either through an early Apply or in Start.
 */
#include "gameplay/RandomChildrenSwitcher.h"

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {

void RandomChildrenSwitcher::Start() {
    if (!applied_) Apply();
}

void RandomChildrenSwitcher::Apply() {
    applied_ = true;
    const std::vector<Transform*>& children = GetTransform().Children();
    if (children.empty()) {
        Log::Error("RandomChildrenSwitcher on '" + Name() + "' has no children to choose from");
        return;
    }
    // All go off first, so the result does not depend on which children the scene had switched on.
    for (Transform* child : children) child->GetGameObject().SetActive(false);
    GameObject& chosen = EnumerableSugar::GetRandomElement(children)->GetGameObject();
    chosen.SetActive(true);
    ActiveObject = &chosen;
}

} // namespace vesk
