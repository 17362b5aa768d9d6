#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks a trigger volume that kills the rivals entering it.
class EnemyKiller : public SmartScript {};

} // namespace vesk
