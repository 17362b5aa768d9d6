#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

/// The money counter's icon, where flying reward icons land; it pops at each single-icon arrival.
class FlyingUIIcon : public SmartScript {
public:
    /// The running punch, if any.
    Tween _punch;
    /// Local scale when the icon woke; every punch starts from it.
    glm::vec3 _originalScale{1.0f};

    /// Pops the icon once (TweenSugar::PunchUI), cutting short a punch still running.
    void Punch();

    void Awake() override;
};

} // namespace vesk
