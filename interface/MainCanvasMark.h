#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks the scene's main interface canvas, for code that finds it by type.
class MainCanvasMark : public SmartScript {};

} // namespace vesk
