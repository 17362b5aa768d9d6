#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks the main camera's object, so that code finds the main camera by this type.
class MainCameraMark : public SmartScript {};

} // namespace vesk
