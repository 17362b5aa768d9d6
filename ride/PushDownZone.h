#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks a trigger volume: a player entering it presses down onto the track every physics step
/// for the rest of the level (see Player::OnTriggerEnter).
class PushDownZone : public SmartScript {};

} // namespace vesk
