#pragma once

#include "platform/scene/Component.h"

namespace vesk {

/// Cuts the drawing of its object and everything beneath it to its rect, and lets the pointer hit
/// them only inside it. Masks nest: the cut is the overlap of all of them. Needs a RectTransform
/// on its object (one is added when missing).
class RectMask final : public Component {
public:
    void Awake() override;
};

} // namespace vesk
