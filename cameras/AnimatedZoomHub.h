#pragma once

#include "core/SmartScript.h"
#include "core/UpdateType.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/tween/Ease.h"

namespace vesk {

/// Blends zoom requests into the follow distance of the virtual camera on its object. The
/// distance is carried by the local x position of a helper transform; each request is a
/// blendable relative move of that transform, so overlapping requests add up. From the first
/// request on, once per update of the kind `_updateType` the camera distance is set from the
/// carrier; before it the distance is left to the camera's other components (the speed zoom).
class AnimatedZoomHub : public SmartScript {
public:
    /// Easing of each zoom request.
    Ease _ease = Ease::Linear;
    /// Which update copies the carrier into the camera distance.
    UpdateType _updateType = UpdateType::Update;
    /// Debug zoom: metres added to the distance by AddRelativeZoomDebug and at start.
    float _to = 5.0f;
    /// Debug zoom: seconds of game time it takes.
    float _duration = 1.0f;
    /// Requests the debug zoom once at set-up.
    bool _playAtStart = false;
    /// Value carrier: its local x holds the camera distance in metres; editor-set, required.
    Ref<Transform> _virtualBlendable;
    /// The virtual camera on the same object, found at set-up; may be missing.
    Ref<VirtualCamera> _vcam;

    /// The camera distance in metres; 0 without a camera.
    float Zoom() const;
    /// Sets the camera distance (metres); ignored without a camera. The next update sets it
    /// from the carrier again.
    void SetZoom(float distance);
    /// Changes the distance by `to` metres over `duration` seconds of game time with `_ease`,
    /// on top of every request still running; the first request starts from the distance the
    /// camera has at that moment. Ignored without a carrier.
    void AddRelativeZoom(float to, float duration);
    /// The editor button "Add relative zoom": AddRelativeZoom(_to, _duration).
    void AddRelativeZoomDebug();

    /// Finds the camera and the carrier; starts the debug zoom when `_playAtStart`.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Apply();

    // Set by the first zoom request: the carrier drives the distance from then on.
    bool zooming_ = false;
};

} // namespace vesk
