#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Eases its object's uniform local scale toward a shown or hidden goal (wings, crowns).
class EzyScale : public SmartScript {
public:
    /// Scale added to the initial scale while shown.
    float _to = 0.0f;
    /// Easing rate per second; at 1 / frame time or more the goal is reached at once.
    float _duration = 0.0f;
    /// The object's local x scale when first switched on.
    float _initialScale = 0.0f;
    /// Uniform scale applied each frame; starts at 0 so the object grows in.
    float _currentScale = 0.0f;
    /// Scale eased toward.
    float _desiredScale = 0.0f;

    /// Goal: the initial scale plus _to.
    void Show();
    /// Goal: the initial scale.
    void Hide();

    void OnEnable() override;
    void Update() override;

private:
    // The base is read once: a later switch-on would read the eased scale and grow the goal.
    bool initialRead_ = false;
};

} // namespace vesk
