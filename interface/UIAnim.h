#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace vesk {

class VeskButton;

/// What a UI animation reacts to (stored as its number).
enum class UIEvent {
    Click = 0, ///< Positive on pointer down, Negative on pointer up
    Hover = 1, ///< Positive on pointer enter, Negative on pointer exit
};

/// Base of the small tweens played on an interface element when its button is pressed and
/// released, or hovered and left. Each event starts a new tween of `duration` seconds with the
/// tweening library's default ease, without stopping the one before. The button on the same
/// object is required: one is added when the object has none.
class UIAnim : public Component {
public:
    /// The pair of button events that play Positive and Negative.
    UIEvent eventType = UIEvent::Click;
    /// Seconds each tween lasts.
    float duration = 0.2f;

    /// Whether the animation needs a VeskButton beside it (true for both event types).
    bool IsButtonRequired() const { return true; }
    /// The press / hover look.
    virtual void Positive() = 0;
    /// Back to the resting look.
    virtual void Negative() = 0;

    /// Adds the required VeskButton when the object has none.
    void Awake() override;
    /// Hooks Positive and Negative to the button's events of `eventType`.
    void OnEnable() override;
    /// Unhooks them.
    void OnDisable() override;

private:
    Ref<VeskButton> button_; // the button hooked while enabled
    UIEvent hooked_ = UIEvent::Click; // the events hooked, should eventType change meanwhile
    int positiveListener_ = 0;
    int negativeListener_ = 0;
};

} // namespace vesk
