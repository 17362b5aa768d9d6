#include "platform/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/camera/VirtualCamera.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace vesk {
namespace {
// Shares below this are dropped from a blend: they no longer show.
constexpr float kNegligibleWeight = 1e-3f;
} // namespace

float CameraBrain::BlendWeight() const {
    if (!IsBlending() || blendDuration_ <= 0.0f) return 1.0f;
    return Evaluate(blendEase, std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f));
}

void CameraBrain::Start() {
    if (defaultBlendTime >= 0.0f && std::isfinite(defaultBlendTime)) return;
    Log::Error("CameraBrain on '" + Name() + "': defaultBlendTime (seconds, 0 or more) " + std::to_string(defaultBlendTime) +
               " is out of range; cutting instead");
    defaultBlendTime = 0.0f;
}

void CameraBrain::LateUpdate() {
    const Scene& scene = GetGameObject().GetScene();
    const Time* time = scene.Services().time;
    if (!time) return;
    const float dt = ignoreTimeScale ? time->UnscaledDeltaTime() : time->DeltaTime();

    for (VirtualCamera* cam : VirtualCamera::Active(scene)) cam->UpdateRig(dt);

    VirtualCamera* best = VirtualCamera::Highest(scene);
    if (!best) {
        // Nothing to show: the camera keeps the last pose it was given, and the next live camera
        // blends in from there.
        live_ = nullptr;
        fromCount_ = 0;
        liveState_ = output_;
        return;
    }
    if (best != live_.Get()) {
        // The new blend starts from the shares shown last frame, so nothing jumps.
        BeginBlend(*best);
    } else if (IsBlending()) {
        blendElapsed_ += dt;
        if (blendElapsed_ >= blendDuration_) fromCount_ = 0;
    }
    liveState_ = best->State();

    output_ = IsBlending() ? CameraState::Lerp(MixSources(), liveState_, BlendWeight()) : liveState_;
    hasOutput_ = true;
    Apply();
}

void CameraBrain::BeginBlend(VirtualCamera& next) {
    if (!hasOutput_ || !(defaultBlendTime > 0.0f) || !std::isfinite(defaultBlendTime)) {
        fromCount_ = 0;
    } else {
        // What is on screen now becomes the start of the new blend: the cameras blended from keep
        // their shares scaled down, the outgoing camera (or, once gone, its last pose) takes the rest.
        const float w = BlendWeight();
        std::array<Source, kMaxSources> mixed{};
        int count = 0;
        for (int i = 0; i < fromCount_; ++i)
            AddSource(from_[i].camera, from_[i].state, from_[i].weight * (1.0f - w), mixed, count);
        AddSource(live_, liveState_, IsBlending() ? w : 1.0f, mixed, count);
        float total = 0.0f;
        for (int i = 0; i < count; ++i) total += mixed[i].weight;
        for (int i = 0; i < count; ++i) mixed[i].weight /= total;
        from_ = mixed;
        fromCount_ = count;
        blendElapsed_ = 0.0f;
        blendDuration_ = defaultBlendTime;
    }
    live_ = Ref<VirtualCamera>(&next);
}

void CameraBrain::AddSource(const Ref<VirtualCamera>& camera, const CameraState& state, float weight,
                            std::array<Source, kMaxSources>& into, int& count) const {
    if (weight < kNegligibleWeight) return;
    for (int i = 0; i < count; ++i)
        if (into[i].camera && into[i].camera == camera) {
            into[i].weight += weight;
            return;
        }
    if (count == kMaxSources) {
        // Full: the smallest share gives way.
        auto smallest = std::min_element(into.begin(), into.end(), [](const Source& a, const Source& b) { return a.weight < b.weight; });
        if (smallest->weight >= weight) return;
        *smallest = Source{camera, state, weight};
    } else {
        into[count++] = Source{camera, state, weight};
    }
}

CameraState CameraBrain::MixSources() {
    CameraState mix;
    float total = 0.0f;
    for (int i = 0; i < fromCount_; ++i) {
        Source& s = from_[i];
        if (VirtualCamera* cam = s.camera.Get(); cam && cam->IsActiveAndEnabled()) s.state = cam->State();
        total += s.weight;
        mix = i == 0 ? s.state : CameraState::Lerp(mix, s.state, s.weight / total);
    }
    return mix;
}

void CameraBrain::Apply() {
    GetTransform().SetPositionAndRotation(output_.position, output_.rotation);
    if (Camera* camera = GetGameObject().GetComponent<Camera>()) {
        camera->fieldOfView = output_.lens.fieldOfView;
        camera->nearClip = output_.lens.nearClip;
        camera->farClip = output_.lens.farClip;
    }
}

} // namespace vesk
