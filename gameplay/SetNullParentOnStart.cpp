/*
 * Detaches the object once, at start; a parent given later is kept.
 */
#include "gameplay/SetNullParentOnStart.h"

#include "platform/scene/Transform.h"

namespace vesk {

void SetNullParentOnStart::Start() { GetTransform().SetParent(nullptr, true); }

} // namespace vesk
