#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks the money bar of a scene's interface; no behaviour.
class MoneyBarMark : public SmartScript {};

} // namespace vesk
