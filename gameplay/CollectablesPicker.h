#pragma once

#include "core/Event.h"
#include "core/SmartScript.h"

namespace vesk {

class GameObject;

/// On the picking object (the player): picks every collectable whose collider enters a trigger
/// of this object or touches one of its colliders, each once.
class CollectablesPicker : public SmartScript {
public:
    /// Raised after each pick with the picker's own object.
    Event<GameObject&> Picked;

    /// Picks the ICollectable on `other`'s own object when it is not picked yet, then raises Picked.
    void OnTriggerEnter(Collider& other) override;
};

} // namespace vesk
