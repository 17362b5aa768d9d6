/*
 * Adds one random turn to the object's current rotation, in Apply or else in Start, never in both.
 */
#include "gameplay/RandomRotationApplier.h"

#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

void RandomRotationApplier::Start() {
    if (!applied_) Apply();
}

void RandomRotationApplier::Apply() {
    applied_ = true;
    GetTransform().Rotate(VeskMath::RandomPointInsideBox(_amplitude) * _axes);
}

} // namespace vesk
