#pragma once

#include "gameplay/Collectable.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// A collectable that adds its cost to the money of the progression database.
class Coin : public Collectable {
public:
    /// Coins added to the money per pick; 0 or above.
    int _cost = 1;
    /// An object of the scene (usually switched off) switched on at the pick; may be missing.
    Ref<GameObject> _pickEffect;

protected:
    /// Adds _cost to the money, then switches _pickEffect on. Without a progression database the
    /// pick is reported and adds nothing.
    void OnPick(GameObject& owner) override;
};

} // namespace vesk
