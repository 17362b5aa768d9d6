/*
 * Each frame moves the hand to the primary pointer, then turns a press or release into a pair of
 * tweens, one for alpha and one for scale. Start must have stored the hand's transform first, as
 * Update does nothing without it. Touch and mouse input are merged by the three static helpers.
 */
#include "ride/FingerCursor.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

namespace vesk {

void FingerCursor::Start() {
    Image* hand = _hand.Get();
    if (!hand) {
        Log::Error("FingerCursor on '" + GetGameObject().Name() + "': missing _hand; the cursor is switched off");
        SetEnabled(false);
        return;
    }
    _handTransform = &hand->GetTransform();
    _startScale = GetTransform().LocalScale();
    // Only alpha is cleared, so the image stays active and the first press can fade it in.
    hand->color.a = 0.0f;
}

void FingerCursor::Update() {
    Transform* hand = _handTransform.Get();
    if (!hand || !_hand) return;
    const Input& input = GetGameObject().GetScene().Services().GetInput();
    hand->SetPosition(glm::vec3(PrimaryPosition(input), 0.0f) + _followOffset);
    if (PrimaryDown(input)) {
        Fade(1.0f);
        ScaleTo(glm::vec3(_scaleTo));
    } else if (PrimaryUp(input)) {
        Fade(0.0f);
        ScaleTo(_startScale);
    }
}

void FingerCursor::Fade(float alpha) {
    Image* image = _hand.Get();
    // A new tween takes over from wherever the running one left the value.
    fade_.Kill();
    // The tween's callbacks run after this function returns, so they hold their own reference and
    // test it each time.
    Ref<Image> hand = image;
    fade_ = GetGameObject().GetScene().Services()
                .GetTweens()
                .To([hand] { return hand ? hand->color.a : 0.0f; },
                    [hand](float a) {
                        if (hand) hand->color.a = a;
                    },
                    alpha, _fadeDuration)
                .SetLink(image->GetGameObject());
}

void FingerCursor::ScaleTo(const glm::vec3& scale) {
    // Ending the previous tween keeps two of them from driving the same scale when press and
    // release follow quickly.
    scale_.Kill();
    scale_ = GetGameObject().GetScene().Services().GetTweens().Scale(*_handTransform.Get(), scale, _scaleDuration);
}

glm::vec2 FingerCursor::PrimaryPosition(const Input& input) {
    // Touch 0 takes precedence over the mouse position while a finger is present.
    return input.TouchCount() > 0 ? input.GetTouch(0).position : input.PointerPosition();
}

bool FingerCursor::PrimaryDown(const Input& input) {
    return input.PointerDown() || (input.TouchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began);
}

bool FingerCursor::PrimaryUp(const Input& input) {
    if (input.PointerUp()) return true;
    if (input.TouchCount() == 0) return false;
    const TouchPhase phase = input.GetTouch(0).phase;
    // A cancelled touch also counts as a release, so the hand does not remain visible.
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

} // namespace vesk
