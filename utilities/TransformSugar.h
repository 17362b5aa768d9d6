#pragma once

#include <vector>

#include "platform/scene/Transform.h"

namespace vesk {

/// Helpers on the children of a transform.
struct TransformSugar {
    /// A new list of the direct children, in sibling order.
    static std::vector<Transform*> GetChildTransforms(const Transform& t) { return t.Children(); }
    /// The last direct child, or nullptr when there is none.
    static Transform* GetLastChild(const Transform& t) { return t.Children().empty() ? nullptr : t.Children().back(); }
    /// Destroys the objects of all direct children at once (not at the frame's end).
    static void ClearChildren(Transform& t);
};

} // namespace vesk
