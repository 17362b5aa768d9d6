/*
 * Filters pointer events by interactivity and passes them on through event lists. The pressed_ and
 * hovered_ flags remember a down or enter that was accepted, so its up or exit still follows if
 * the button stops being interactive in between. Interactivity also sets the alpha of the
 * graphics.
 */
#include "interface/VeskButton.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace vesk {

void VeskButton::SetIsInteractive(bool interactive) {
    if (interactive == _isInteractive) return;
    _isInteractive = interactive;
    SetGraphicsAlpha(AlphaFor(interactive));
}

void VeskButton::SetGraphicsAlpha(float alpha) {
    // Hidden parts are dimmed too, so that they match once shown.
    for (Graphic* g : GetComponentsInChildren<Graphic>(true)) g->color.a = alpha;
}

void VeskButton::Awake() {
    // SetIsInteractive(false) would return early here, since the flag is already false.
    if (!_isInteractive) SetGraphicsAlpha(_disabledAlpha);
}

void VeskButton::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}

void VeskButton::OnPointerClick(const PointerEventData&) {
    if (_isInteractive && !_clickIsPointerDown) Clicked.Invoke();
}

void VeskButton::OnPointerDown(const PointerEventData&) {
    if (!_isInteractive) return;
    pressed_ = true;
    // A listener may destroy the button.
    const Ref<VeskButton> self(this);
    PointerDown.Invoke();
    // The reference is tested first, because _clickIsPointerDown must not be read from a destroyed
    // button.
    if (self && _clickIsPointerDown) Clicked.Invoke();
}

void VeskButton::OnPointerUp(const PointerEventData&) {
    const bool owed = pressed_;
    pressed_ = false;
    // An interactive button passes on each up; a disabled one passes on only the up it owes.
    if (_isInteractive || owed) PointerUp.Invoke();
}

void VeskButton::OnPointerEnter(const PointerEventData&) {
    if (!_isInteractive) return;
    hovered_ = true;
    MouseEnter.Invoke();
}

void VeskButton::OnPointerExit(const PointerEventData&) {
    const bool owed = hovered_;
    hovered_ = false;
    if (_isInteractive || owed) MouseExit.Invoke();
}

} // namespace vesk
