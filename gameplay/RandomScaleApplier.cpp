#include "gameplay/RandomScaleApplier.h"

#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

void RandomScaleApplier::Start() {
    const float s = VeskMath::RandomFloat(_scaleRange);
    Transform& t = GetTransform();
    t.SetLocalScale(s * (_isRelative ? t.LocalScale() : glm::vec3(1.0f)));
}

} // namespace vesk
