#pragma once

#include "platform/scene/Component.h"

namespace vesk {

/// Shows a number of its object's direct children: the first ones in sibling order, or the last.
class NumericSiblingActivator : public Component {
public:
    /// Counts from the first child; otherwise from the last.
    bool _isFromTopToBottom = true;

    /// Switches exactly `count` direct children on (clamped to [0, number of children]) and the
    /// rest off.
    void SetActiveChildrenCount(int count);
};

} // namespace vesk
