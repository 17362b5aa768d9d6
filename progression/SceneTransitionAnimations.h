#pragma once

#include "core/SmartScript.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// Shows a fade-out object when the scene reload begins.
class SceneTransitionAnimations : public SmartScript {
public:
    /// Editor-set object switched on by FadeOut; may be missing.
    Ref<GameObject> _fadeOut;

    /// Subscribes FadeOut under SceneLoading, with no owner.
    void Start() override;
    /// Switches _fadeOut on after CoreSettings.nextLevelLoadDelay seconds of real (unscaled) time;
    /// a missing _fadeOut is skipped.
    void FadeOut();
};

} // namespace vesk
