/*
 * Scales the object once, with a single factor for all three axes.
 */
#include "gameplay/RandomScaleApplier.h"

#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

void RandomScaleApplier::Start() {
    if (!applied_) Apply();
}

void RandomScaleApplier::Apply() {
    applied_ = true;
    const float s = VeskMath::RandomFloat(_scaleRange);
    Transform& t = GetTransform();
    // A draw of 1.1 turns a local scale of (2, 2, 2) into (2.2, 2.2, 2.2) when relative, otherwise
    // into (1.1, 1.1, 1.1).
    t.SetLocalScale(s * (_isRelative ? t.LocalScale() : glm::vec3(1.0f)));
}

} // namespace vesk
