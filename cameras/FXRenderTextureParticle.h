#pragma once

#include "cameras/FXRenderTextureType.h"
#include "core/SmartScript.h"

namespace vesk {

/// Marks the effect object (particles, a confetti fountain...) an effect camera switches on while
/// its type plays; it sits on the camera's object or below it.
class FXRenderTextureParticle : public SmartScript {
public:
    /// The effect type ("fxType" in scene files) it belongs to; may be missing (then it is never played).
    Ref<FXRenderTextureType> type;
};

} // namespace vesk
