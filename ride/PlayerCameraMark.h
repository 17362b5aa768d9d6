#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks the object the player's cameras follow, so that code finds it by this type.
class PlayerCameraMark : public SmartScript {};

} // namespace vesk
