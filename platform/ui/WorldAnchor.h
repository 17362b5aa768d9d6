#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

class Camera;
class Canvas;
class Transform;

/// Keeps an interface element over a point of the 3D world (a label over a rider): after every
/// late update the element's pivot is moved to the screen point of `_target` + `_worldOffset`
/// as the main camera sees it. Its graphics are hidden while that point is behind the camera,
/// farther ahead than `_maxDistance`, or the target is missing, and shown again once it is back.
///
/// Anchors with `_avoidOverlap` keep clear of each other, across all canvases of the scene: once
/// per frame, the first of them to update places them all. In order of `_priority` (higher
/// first), then the ones that were lifted last frame last (so that a pair does not trade places
/// every frame), then from the bottom of the screen up, each element keeps its point unless its
/// screen rect meets one already placed; then it is lifted just above that one, and again, until
/// it is clear. One that would need more than `_maxLift` is hidden for the frame. No two shown
/// elements of the group overlap.
class WorldAnchor : public Component {
public:
    /// The world object followed; may be missing (the element is then hidden).
    Ref<Transform> _target;
    /// Offset from the target's position, world units.
    glm::vec3 _worldOffset{0.0f};
    /// Depth in front of the camera (world units) beyond which the element hides, so that far
    /// labels do not pile up on the horizon; 0 or less: no limit.
    float _maxDistance = 0.0f;
    /// Depth (world units) from which the element fades out, to nothing at `_maxDistance`; 0 or
    /// less, or not below `_maxDistance`: no fading.
    float _fadeStart = 0.0f;
    /// Keeps clear of the scene's other overlap-avoiding anchors.
    bool _avoidOverlap = false;
    /// Among overlap-avoiding anchors, a higher priority keeps its place first (the player's label).
    int _priority = 0;
    /// Most the element is lifted to clear others, canvas units of its own canvas, 0 or more.
    float _maxLift = 120.0f;

    ~WorldAnchor() override;
    /// Joins the scene's overlap-avoiding anchors when it avoids overlaps (read at switch-on).
    void OnEnable() override;
    /// Leaves them.
    void OnDisable() override;
    void LateUpdate() override;

    /// Whether the element was shown by the last placement.
    bool Shown() const { return visible_; }
    /// Canvas units the last placement lifted the element by to clear others.
    float Lift() const { return lift_; }

private:
    friend class WorldAnchorGroup;

    // Moves the element to its point; false (and hidden) when it has none on the screen.
    bool PlaceAtPoint();
    // The opacity for the depth of the last point placed at.
    float DistanceFade() const;
    void ShowGraphics(bool visible, float fade);

    Ref<Camera> camera_;
    Ref<Canvas> canvas_; // the canvas the element hangs in, found once
    bool visible_ = true;
    float fade_ = 1.0f;
    float lift_ = 0.0f;
    glm::vec3 screenPoint_{0.0f};
    bool joined_ = false;
};

} // namespace vesk
