#include "gameplay/FactorObjectSwitcher.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace vesk {

void FactorObjectSwitcher::Start() {
    _children.clear();
    for (Transform* child : GetTransform().Children()) _children.emplace_back(child);
}

void FactorObjectSwitcher::Update() {
    const int count = static_cast<int>(_children.size());
    if (count == 0) return;
    // A factor that is not a number shows the first child rather than an undefined one.
    const float scaled = std::isfinite(factor) ? std::floor(factor * static_cast<float>(count)) : 0.0f;
    const int index = static_cast<int>(std::clamp(scaled, 0.0f, static_cast<float>(count - 1)));
    for (int i = 0; i < count; ++i)
        if (Transform* child = _children[i].Get()) child->GetGameObject().SetActive(i == index);
}

} // namespace vesk
