#pragma once

#include <array>

#include "platform/camera/CameraState.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

namespace vesk {

class VirtualCamera;

/// Sits on the main camera's object and drives it: each late update it advances every active
/// virtual camera of its scene, picks the live one (highest priority, ties to the most recently
/// activated) and places its object and its Camera's lens there. When the live camera changes it
/// blends position, rotation and lens from what was shown to the new camera over a short time.
class CameraBrain : public Component {
public:
    /// Seconds a change of live camera takes; 0 or less cuts at once.
    float defaultBlendTime = 0.5f;
    /// Shape of the blend.
    Ease blendEase = Ease::InOutSine;
    /// Rigs and blends run on unscaled time (they go on while the game is paused).
    bool ignoreTimeScale = false;

    /// The live virtual camera; nullptr before one was found or when none is active.
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    /// A change of live camera is still being blended.
    bool IsBlending() const { return fromCount_ > 0; }
    /// Eased share of the live camera in the output, in [0, 1]; 1 when not blending.
    float BlendWeight() const;
    /// The pose and lens last given to the camera.
    const CameraState& Output() const { return output_; }
    /// Whether Output holds a pose (a virtual camera was live at least once).
    bool HasOutput() const { return hasOutput_; }

    /// Reports a blend time out of range once and cuts instead.
    void Start() override;
    void LateUpdate() override;

private:
    // A camera blended from, with the share it had when the blend began; its last state stays
    // in use once the camera is gone.
    struct Source {
        Ref<VirtualCamera> camera;
        CameraState state;
        float weight = 0.0f;
    };
    static constexpr int kMaxSources = 4;

    void BeginBlend(VirtualCamera& next);
    void AddSource(const Ref<VirtualCamera>& camera, const CameraState& state, float weight, std::array<Source, kMaxSources>& into,
                   int& count) const;
    CameraState MixSources();
    void Apply();

    std::array<Source, kMaxSources> from_{};
    int fromCount_ = 0;
    Ref<VirtualCamera> live_;
    CameraState liveState_;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    CameraState output_;
    bool hasOutput_ = false;
};

} // namespace vesk
