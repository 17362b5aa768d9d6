#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Adds a fixed extra follow distance to the scene's EzyCamera once before the first frame.
class CameraDistanceModificator : public SmartScript {
public:
    /// Metres added to the camera distance; may be negative.
    float _additionalZoom = 0.0f;

    /// Adds the distance; without an EzyCamera in the scene it logs an error.
    void Start() override;
};

} // namespace vesk
