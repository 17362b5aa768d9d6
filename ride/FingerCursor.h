#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

class Image;
class Input;

/// An on-screen hand that follows the pointer: it fades in and shrinks (or grows) to _scaleTo
/// while the primary button or finger is down, and fades out back to its start scale when it lifts.
class FingerCursor : public SmartScript {
public:
    /// The hand image; required.
    Ref<Image> _hand;
    /// Offset from the pointer, screen pixels.
    glm::vec3 _followOffset{0.0f};
    /// Seconds of a scale tween.
    float _scaleDuration = 0.1f;
    /// Uniform scale of the hand while pressed.
    float _scaleTo = 0.8f;
    /// Seconds of a fade.
    float _fadeDuration = 0.2f;
    /// The hand's transform, taken at set-up.
    Ref<Transform> _handTransform;
    /// This object's own local scale at set-up; the hand's scale when released.
    glm::vec3 _startScale{1.0f};

    /// Takes the hand's transform and the start scale, and hides the hand.
    void Start() override;
    /// Places the hand at the pointer and starts the press or release tweens.
    void Update() override;

private:
    void Fade(float alpha);
    void ScaleTo(const glm::vec3& scale);
    // The primary pointer: the mouse, or the first finger while one is on the screen.
    static glm::vec2 PrimaryPosition(const Input& input);
    static bool PrimaryDown(const Input& input);
    static bool PrimaryUp(const Input& input);

    Tween fade_;
    Tween scale_;
};

} // namespace vesk
