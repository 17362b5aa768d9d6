#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Switches an object on or off when the player enters this object's trigger.
class SetActivityOnPlayerEnter : public SmartScript {
public:
    /// The object switched; may be missing (then nothing happens).
    Ref<GameObject> _target;
    /// Whether the entry switches _target on (true) or off (false).
    bool _activityStateOnPlayerEnter = true;

    /// Switches _target when `other`'s object carries a Player.
    void OnTriggerEnter(Collider& other) override;
};

} // namespace vesk
