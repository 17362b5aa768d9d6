#include "gameplay/NumericSiblingActivator.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace vesk {

void NumericSiblingActivator::SetActiveChildrenCount(int count) {
    const std::vector<Transform*>& children = GetTransform().Children();
    const int total = static_cast<int>(children.size());
    count = std::clamp(count, 0, total);
    // Children from `first` on (inclusive) up to `first + count` are the ones shown.
    const int first = _isFromTopToBottom ? 0 : total - count;
    for (int i = 0; i < total; ++i) children[i]->GetGameObject().SetActive(i >= first && i < first + count);
}

} // namespace vesk
