#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace vesk {

/// Shows one of its object's direct children chosen by a factor in [0, 1]: 0 the first, 1 the
/// last, evenly in between; every other child is switched off. Other code or an animation sets
/// the factor.
class FactorObjectSwitcher : public Component {
public:
    /// Which child shows, expected in [0, 1]; outside it the first or last shows.
    float factor = 0.0f;
    /// The direct children, remembered before the first frame (runtime).
    std::vector<Ref<Transform>> _children;

    /// Remembers the children.
    void Start() override;
    /// Shows the child for the factor.
    void Update() override;
};

} // namespace vesk
