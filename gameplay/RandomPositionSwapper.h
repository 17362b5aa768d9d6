#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace vesk {

/// Each time it is switched on, swaps the world positions of its object and another one, on
/// the toss of a coin.
class RandomPositionSwapper : public Component {
public:
    /// The other object's transform; editor-set, required.
    Ref<Transform> _other;

    /// Tosses and swaps; a missing `_other` is reported once.
    void OnEnable() override;

private:
    bool reported_ = false;
};

} // namespace vesk
