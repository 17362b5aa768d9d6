#pragma once

#include "gameplay/Collectable.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// A collectable that adds its cost to the money of the progression database.
class Coin : public Collectable {
public:
    /// Coins added to the money per pick; 0 or above.
    int _cost = 1;
    /// An object of the scene (usually switched off) switched on at the pick; one inside the coin
    /// is moved to the scene root first, so that it outlives the coin. May be missing.
    Ref<GameObject> _pickEffect;

protected:
    /// Adds _cost to the money, then switches _pickEffect on (out of the coin when inside it). Without a progression database the
    /// pick is reported and adds nothing.
    void OnPick(GameObject& owner) override;
};

} // namespace vesk
