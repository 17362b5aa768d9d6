#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/math/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace vesk {

/// Lets the player drag its object over a surface with the pointer: a pointer-down event starts
/// the drag, and while the primary pointer button is held the object sits where the ray from the
/// main camera through the pointer meets the surface. The drag ends in the first frame the
/// button is not held, whether or not a release was reported.
class DragByMouseOnSurface : public SmartScript {
public:
    /// Longest ray from the camera to the surface, metres.
    static constexpr float kMaxRayDistance = 999.0f;

    /// Layers the pointer ray can land on.
    LayerMask _surface;
    /// Added to the hit point, metres (world axes).
    glm::vec3 _offset{0.0f};
    /// World Euler angles (degrees) the object takes when a drag starts.
    glm::vec3 _originalRotation{0.0f};
    /// Drags start only while set.
    bool canDrag = true;
    /// The rigid body on the object, taken before the first frame; may be missing.
    Ref<Rigidbody> _rb;
    /// The object's layer before the first frame.
    int _defaultLayer = 0;

    /// A drag is on.
    bool IsDragging() const { return dragging_; }
    /// Starts a drag (meant for a pointer-down event): freezes the body's rotation and turns the
    /// object to `_originalRotation`. Ignored while dragging or when not allowed.
    void OnClickDown();
    /// Ends a drag and lifts the body's constraints; ignored when not dragging.
    void OnClickUp();

    /// Takes the rigid body and the layer.
    void Start() override;
    /// Ends the drag when the button is not held, else moves the object onto the surface.
    void Update() override;

private:
    bool dragging_ = false;
};

} // namespace vesk
