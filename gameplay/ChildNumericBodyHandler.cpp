/*
 * Freezes the bodies as they are gathered, then releases some from one end of that cached list.
 */
#include "gameplay/ChildNumericBodyHandler.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace vesk {

void ChildNumericBodyHandler::Collect() {
    _children.clear();
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>()) {
        body->SetIsKinematic(true);
        _children.emplace_back(body);
    }
}

void ChildNumericBodyHandler::Awake() { Collect(); }

int ChildNumericBodyHandler::ChildCount() const { return GetTransform().ChildCount(); }

void ChildNumericBodyHandler::SetNonKinematicCount(int count, const std::function<void(Rigidbody&)>& action) {
    // An empty list is gathered here, so a call made before Awake still works.
    if (_children.empty()) Collect();
    const int total = static_cast<int>(_children.size());
    count = std::clamp(count, 0, total);
    for (int i = 0; i < count; ++i) {
        // With 5 bodies and a count of 2, this picks indices 4 and 3 from the top, otherwise 0 and
        // 1.
        Rigidbody* body = _children[_isFromTop ? total - 1 - i : i].Get();
        if (!body) continue;
        if (action) action(*body);
        body->SetIsKinematic(false);
    }
}

} // namespace vesk
