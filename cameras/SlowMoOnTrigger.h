#pragma once

#include "ride/PlayerZone.h"

namespace vesk {

/// A track zone that slows the game down for a moment (VeskTime::SlowMo) when the player enters it.
class SlowMoOnTrigger : public PlayerZone {
protected:
    /// Starts the slow motion.
    void OnPlayerEnter(Player& player) override;
};

} // namespace vesk
