/*
 * Captures the local position once in Start, then writes it back on every Update.
 */
#include "gameplay/BakeLocalPosition.h"

#include "platform/scene/Transform.h"

namespace vesk {

void BakeLocalPosition::Start() { _lp = GetTransform().LocalPosition(); }

void BakeLocalPosition::Update() { GetTransform().SetLocalPosition(_lp); }

} // namespace vesk
