#pragma once

#include "platform/scene/Component.h"

namespace vesk {

/// Marker: a fade animation of an ancestor leaves the graphics on this object alone.
class AvoidChildrenFade : public Component {};

} // namespace vesk
