#pragma once

#include "platform/scene/Component.h"
#include "ride/ProceduralTrack.h"

namespace vesk {

/// Keeps its object (the main camera, placed by its CameraBrain) at least `_clearance` metres
/// above the road and the ground around it: a chase camera trailing a rider down into a valley
/// would otherwise sink under the road behind it and see the inside of the hill. Goes after the
/// CameraBrain on the same object, so it lifts the pose the brain has just given.
class KeepCameraAboveTrack : public Component {
public:
    /// Metres kept between the camera and what stands under it, 0..20.
    float _clearance = 1.5f;
    /// The track kept clear of; missing: the scene's ProceduralTrack, found at the start.
    Ref<ProceduralTrack> _track;

    /// Finds the track when none is set.
    void Start() override;
    /// Lifts the object when it is too low.
    void LateUpdate() override;
};

} // namespace vesk
