#pragma once

#include "gameplay/Collectable.h"

namespace vesk {

/// A collectable that heals the Health on the picker's object.
class InstantCureBonus : public Collectable {
public:
    /// Points healed; above 0 (a heal raises "Heal points should be positive!" otherwise).
    float _healPoints = 0.0f;

protected:
    /// Heals the picker's Health; a picker without one is reported, and the bonus is still used up.
    void OnPick(GameObject& owner) override;
};

} // namespace vesk
