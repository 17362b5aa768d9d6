#pragma once

#include "interface/UIAnim.h"

namespace vesk {

/// Scales its own object uniformly on press / hover and back.
class SizeUIAnim : public UIAnim {
public:
    /// Resting scale.
    float from = 1.0f;
    /// Press / hover scale.
    float to = 0.9f;

    /// Scale tween of the object to `to` (added to the current scale when relative).
    void Positive() override;
    /// The same to `from`.
    void Negative() override;

private:
    friend void RegisterInterfaceTypes();

    void ScaleTo(float scale);

    bool _isRelative = false;
};

} // namespace vesk
