#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks a trigger volume that wakes the frozen rivals entering it.
class EnemyActivator : public SmartScript {};

} // namespace vesk
