#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// A track zone that slows the game down for a moment (VeskTime::SlowMo) when the player enters it.
class SlowMoOnTrigger : public SmartScript {
public:
    /// Starts the slow motion when `other`'s object carries a Player.
    void OnTriggerEnter(Collider& other) override;
};

} // namespace vesk
