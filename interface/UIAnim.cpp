/*
 * Connects a button's pointer events to the two looks that subclasses define. Awake makes sure a
 * button exists, OnEnable hooks the event pair chosen by eventType, and OnDisable unhooks from
 * that same button and pair.
 */
#include "interface/UIAnim.h"

#include "interface/VeskButton.h"
#include "platform/scene/GameObject.h"

namespace vesk {

void UIAnim::Awake() {
    if (IsButtonRequired() && !GetComponent<VeskButton>()) GetGameObject().AddComponent<VeskButton>();
}

void UIAnim::OnEnable() {
    VeskButton* button = GetComponent<VeskButton>();
    if (!button) return;
    button_ = button;
    hooked_ = eventType;
    const bool click = hooked_ == UIEvent::Click;
    positiveListener_ = (click ? button->PointerDown : button->MouseEnter).AddListener([this] { Positive(); });
    negativeListener_ = (click ? button->PointerUp : button->MouseExit).AddListener([this] { Negative(); });
}

void UIAnim::OnDisable() {
    // If the button was destroyed meanwhile, its lists went with it and only the stored ids are
    // cleared.
    if (VeskButton* button = button_.Get()) {
        const bool click = hooked_ == UIEvent::Click;
        (click ? button->PointerDown : button->MouseEnter).RemoveListener(positiveListener_);
        (click ? button->PointerUp : button->MouseExit).RemoveListener(negativeListener_);
    }
    button_ = nullptr;
    positiveListener_ = negativeListener_ = 0;
}

} // namespace vesk
