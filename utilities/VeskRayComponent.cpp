#include "utilities/VeskRayComponent.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "utilities/VeskRay.h"

namespace vesk {

void VeskRayComponent::FixedUpdate() {
    if (_checkFramesDelay >= 0) {
        // fmod by 0 is NaN, never 0: a delay of 0 never casts.
        const float frame = static_cast<float>(GetGameObject().GetScene().Services().GetTime().FrameCount());
        if (std::fmod(frame, _checkFramesDelay) != 0.0f) return;
    }
    _hit = VeskRay::GetForwardHit(GetTransform(), _distance, _layer);
    _is = _hit.has_value();
}

} // namespace vesk
