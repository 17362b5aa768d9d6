#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "core/UpdateType.h"
#include "platform/scene/Transform.h"

namespace vesk {

/// Keeps its object on a target transform: on the followed axes it goes to the target's position
/// (plus the start gap and an offset), jumping or smoothly, and may copy the target's rotation.
/// When the target is gone it may destroy its object. Base of PlayerHook.
class TransformHook : public SmartScript {
public:
    /// Hook target; may be missing (then, with `destroyOnParentNull`, the object is destroyed).
    Ref<Transform> target;
    /// Copies the target's world rotation.
    bool hookRotation = true;
    /// Detaches the object from its parent (keeping its world placement) when a target is set.
    bool deattachParentOnStart = true;
    /// Follows with the gap to the target at the time it was set instead of from its centre.
    bool useInitialSwift = true;
    /// Added to the followed position, metres (world axes).
    glm::vec3 _offset{0.0f};
    /// Destroys the object in the first follow step without a target.
    bool destroyOnParentNull = true;
    /// Per world axis: 1 follows it, 0 keeps the object's own coordinate.
    glm::vec3 _followAxes{1.0f, 1.0f, 1.0f};
    /// Smooth time in seconds of critically damped following; below 0 jumps to the target.
    float followSmoothness = -1.0f;
    /// Editor drawing only: snaps the object onto the target when selected in an editor.
    bool _isEditor = false;
    /// Which update follows; after all updates suits cameras.
    UpdateType _updateType = UpdateType::Update;
    /// This position minus the target's when the target was set (zero without useInitialSwift).
    glm::vec3 _initialSwift{0.0f};
    /// Velocity state of the smoothing, metres per second.
    glm::vec3 _followVelocity{0.0f};

    /// The target; nullptr when missing or gone.
    Transform* Target() const { return target.Get(); }
    /// Hooks onto `newTarget`; a missing one is ignored.
    void SetTarget(Transform* newTarget);

    /// Sets the editor-set target.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

protected:
    /// A missing target has been reported; set by a derived hook that reports its own cause.
    bool reportedNoTarget_ = false;

private:
    void StepIn(UpdateType kind);
    // One follow step over `dt` seconds.
    void Follow(float dt);
};

} // namespace vesk
