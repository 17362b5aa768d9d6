/*
 * Keeps each scene's switched-on virtual cameras in a list held by that scene and works out the
 * pose each one offers. OnEnable lists a camera and gives it a fresh activation number, which
 * Highest uses to settle equal priorities. UpdateRig moves the object, first to follow and then to
 * aim, and writes the shaken pose and the corrected lens to state_. OnDisable and the destructor
 * both go through Unlist, which does nothing for a camera that is not listed.
 */
#include "platform/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {
namespace {
// The switched-on virtual cameras of one scene, in activation order, and its activation count.
struct VirtualCameraList {
    std::vector<VirtualCamera*> active;
    uint64_t activations = 0;
};
const std::vector<VirtualCamera*> kNone;
} // namespace

// Returns the live list, not a copy: enabling or disabling a camera changes it, so do neither
// while looping over it.
const std::vector<VirtualCamera*>& VirtualCamera::Active(const Scene& scene) {
    const VirtualCameraList* list = scene.FindContext<VirtualCameraList>();
    return list ? list->active : kNone;
}

VirtualCamera* VirtualCamera::Highest(const Scene& scene) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* cam : Active(scene)) {
        // With priorities 10, 20 and 20 and activation numbers 3, 1 and 2, the last camera wins.
        if (!best || cam->priority > best->priority ||
            (cam->priority == best->priority && cam->activationOrder_ > best->activationOrder_))
            best = cam;
    }
    return best;
}

VirtualCamera::~VirtualCamera() { Unlist(); }

void VirtualCamera::OnEnable() {
    VirtualCameraList& list = GetGameObject().GetScene().Context<VirtualCameraList>();
    activationOrder_ = ++list.activations;
    snapNext_ = true;
    // A repeated enable renews the activation number but must not list the camera twice.
    if (!listed_) list.active.push_back(this);
    listed_ = true;
    state_.position = GetTransform().Position();
    state_.rotation = GetTransform().Rotation();
    state_.lens = lens.Clamped();
}

void VirtualCamera::OnDisable() { Unlist(); }

void VirtualCamera::Unlist() {
    if (!listed_) return;
    if (VirtualCameraList* list = GetGameObject().GetScene().FindContext<VirtualCameraList>()) std::erase(list->active, this);
    listed_ = false;
}

void VirtualCamera::Start() {
    const std::string where = "VirtualCamera on '" + Name() + "': ";
    const LensSettings fixed = lens.Clamped();
    auto report = [&where](const char* field, float got, float used) {
        Log::Error(where + field + " " + std::to_string(got) + " is out of range; using " + std::to_string(used));
    };
    // A NaN compares unequal to everything, so these checks report it as well.
    if (fixed.fieldOfView != lens.fieldOfView) report("lens.fieldOfView (degrees, 0..180)", lens.fieldOfView, fixed.fieldOfView);
    if (fixed.nearClip != lens.nearClip) report("lens.nearClip (above 0)", lens.nearClip, fixed.nearClip);
    if (fixed.farClip != lens.farClip) report("lens.farClip (above nearClip)", lens.farClip, fixed.farClip);
    lens = fixed;
    if (!(framing.cameraDistance >= 0.0f) || !std::isfinite(framing.cameraDistance)) {
        report("framing.cameraDistance (0 or more)", framing.cameraDistance, 0.0f);
        framing.cameraDistance = 0.0f;
    }
    for (int axis = 0; axis < 3; ++axis)
        if (!(framing.damping[axis] >= 0.0f) || !std::isfinite(framing.damping[axis])) {
            report("framing.damping (seconds, 0 or more)", framing.damping[axis], 0.0f);
            framing.damping[axis] = 0.0f;
        }
    if (!(noise.frequency >= 0.0f) || !std::isfinite(noise.frequency)) {
        report("noise.frequency (0 or more)", noise.frequency, 0.0f);
        noise.frequency = 0.0f;
    }
}

void VirtualCamera::UpdateRig(float dt) {
    Transform& self = GetTransform();
    const Transform* target = follow.Get();
    // A changed target is reached at once; damping would sweep the camera across the gap between
    // the two.
    if (target != lastFollow_) snapNext_ = true;
    lastFollow_ = target;

    glm::quat rotation = self.Rotation();
    if (target) {
        // Uses the rotation from before this update's aim, since LookAt below needs the new
        // position first.
        const glm::vec3 desired = framing.DesiredPosition(framing.TrackedPoint(*target), rotation);
        const glm::vec3 position = snapNext_ ? desired : framing.Damp(self.Position(), desired, rotation, dt);
        self.SetPosition(position);
    }
    if (const Transform* aim = lookAt.Get()) {
        self.LookAt(aim->Position());
        rotation = self.Rotation();
    }
    snapNext_ = false;

    // Cycles are summed step by step so that a changed frequency alters the speed without a jump
    // in phase. A dt of 0.02 at frequency 0.5 and gain 1 adds 0.01. A NaN or infinite dt would
    // spoil the sum for good, so it is skipped.
    if (std::isfinite(dt) && dt > 0.0f) noiseCycles_ += static_cast<double>(dt) * noise.frequency * noise.frequencyGain;
    const NoiseOffset shake = noise.Sample(noiseCycles_);
    // The shake goes into state_ only; on the transform it would feed into the next update's
    // damping and pile up.
    state_.position = self.Position() + rotation * shake.position;
    state_.rotation = rotation * Transform::EulerToQuat(shake.rotation);
    state_.lens = lens.Clamped();
}

} // namespace vesk
