#pragma once

#include "cameras/EzyCamera.h"
#include "core/DataContainer.h"
#include "core/SmartScript.h"
#include "platform/routine/Routine.h"
#include "utilities/FpsCounter.h"

namespace vesk {

/// Keeps slow phones playable: 3 s of game time after the level starts it reads the frame-rate
/// meter on its object, and below `_fpsToOptimize` it stores the device as weak and optimises
/// (a shorter draw distance, part of the rivals switched off). A device stored as weak is
/// optimised at once at every later level start, without measuring. Needs an EzyCamera and an
/// FpsCounter on its object; without them it logs an error and switches itself off.
class AdjustSeeDistanceOnFps : public SmartScript {
public:
    /// Far clip distance (metres) of an optimised camera.
    static constexpr float kWeakDrawDistance = 2500.0f;
    /// Game seconds after the start at which the frame rate is read.
    static constexpr float kMeasureDelay = 3.0f;

    /// Frames per second below which the device counts as weak.
    float _fpsToOptimize = 30.0f;
    /// Optimises at every start whatever the device (a test aid for the editor).
    bool _testOptimise = false;
    /// The stored weak-device decision; written once when a slow rate is measured, never reset.
    DataContainer<bool> _isWeakDevice{*this, "IsWeakDevice2", false};
    /// The camera shortened by Optimise, found at set-up; may be missing.
    Ref<EzyCamera> _ezyCamera;
    /// The frame-rate meter read after the delay, found at set-up; may be missing.
    Ref<FpsCounter> _fpsCounter;

    /// Draw distance 2500, then as many random picks among the rivals as there are rivals, each
    /// switching the picked rival's object off (picks may repeat). A missing pick ends the picks.
    void Optimise();

    /// Finds the camera and the frame-rate meter on the same object.
    void Awake() override;
    /// Starts the decision sequence.
    void Start() override;

private:
    Routine Decide();
};

} // namespace vesk
