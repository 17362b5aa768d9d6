#pragma once

#include <vector>

#include "core/SmartScript.h"
#include "core/TrackableValue.h"
#include "interface/Dot.h"

namespace vesk {

/// A row of dots showing a small integer: the first `count` dots filled, the rest empty. A kind
/// names the value it follows; the row redraws whenever the value changes while it is on.
class DotView : public SmartScript {
public:
    /// The dots of this object and its descendants, in hierarchy order; found when enabled.
    /// Entries read as missing once their dot is destroyed.
    std::vector<Ref<Dot>> _dots;

    /// The value shown.
    virtual TrackableValue<int>& Trackable() = 0;

    /// Finds the dots, follows the value and draws it.
    void OnEnable() override;
    /// Stops following the value.
    void OnDisable() override;
    /// Empties every dot, then fills the first `count` (all of them when `count` is larger).
    void Redraw(int count);

private:
    int subscription_ = 0; // 0 while not following
};

} // namespace vesk
