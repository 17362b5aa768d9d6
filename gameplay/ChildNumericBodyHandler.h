#pragma once

#include <functional>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Holds the rigid bodies of its object and its descendants kinematic and releases a number of
/// them to the physics on request (a stack that falls apart piece by piece).
class ChildNumericBodyHandler : public Component {
public:
    /// Releases from the end of the body list; otherwise from its start.
    bool _isFromTop = false;
    /// The bodies of the object and its active descendants, in hierarchy order (runtime).
    std::vector<Ref<Rigidbody>> _children;

    /// Number of direct children of the object.
    int ChildCount() const;
    /// Makes `count` bodies non-kinematic (clamped to [0, number of bodies]), calling `action` on
    /// each first when given. Bodies destroyed since they were gathered are skipped.
    void SetNonKinematicCount(int count, const std::function<void(Rigidbody&)>& action = {});

    /// Gathers the bodies and makes every one kinematic.
    void Awake() override;

private:
    void Collect();
};

} // namespace vesk
