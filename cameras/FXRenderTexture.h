#pragma once

#include "cameras/FXRenderTextureType.h"
#include "core/SmartScript.h"

namespace vesk {

class RenderTexture;

/// Marks an interface image that shows what an effect camera draws for one effect type. The
/// effect camera hands it its texture and switches it on only while the type plays.
class FXRenderTexture : public SmartScript {
public:
    /// The effect type ("fxType" in scene files) it shows; may be missing (then no camera ever plays it).
    Ref<FXRenderTextureType> type;

    /// Makes the raw image on the same object show `texture` (missing: show nothing); an object
    /// without a raw image is reported.
    void SetRenderTexture(RenderTexture* texture);
};

} // namespace vesk
