#pragma once

#include "platform/scene/Component.h"

namespace vesk {

/// An editor helper of the original tool chain, kept so that scene files naming it still load;
/// it does nothing while the game runs.
class OrderSiblingByPositionY : public Component {};

} // namespace vesk
