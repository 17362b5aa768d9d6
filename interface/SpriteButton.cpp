/*
 * Gives a button a pressed look by moving its face and label between two positions recorded at
 * enabling. The inherited PointerDown and PointerUp lists drive SetPressed and SetReleased, and
 * isPressed_ tells OnDisable whether the layers still have to be put back.
 */
#include "interface/SpriteButton.h"

#include "platform/base/Error.h"
#include "platform/scene/GameObject.h"

namespace vesk {

void SpriteButton::SetPressed() {
    if (RectTransform* f = foreground.Get()) f->SetAnchoredPosition(glm::vec2(pressPosition));
    if (RectTransform* b = background.Get()) b->GetGameObject().SetActive(false);
    // The label takes the face's coordinates directly; an offset of its own is not kept.
    if (RectTransform* t = textRect.Get()) t->SetAnchoredPosition(glm::vec2(pressPosition));
    isPressed_ = true;
}

void SpriteButton::SetReleased() {
    if (RectTransform* f = foreground.Get()) f->SetAnchoredPosition(glm::vec2(releasePosition));
    if (RectTransform* t = textRect.Get()) t->SetAnchoredPosition(glm::vec2(releasePosition));
    if (RectTransform* b = background.Get()) b->GetGameObject().SetActive(true);
    isPressed_ = false;
}

void SpriteButton::OnEnable() {
    if (!foreground || !background) throw Error("a SpriteButton needs its foreground and background rects");
    // Must be read while the face is at rest; during a press it would yield the shadow's place.
    releasePosition = glm::vec3(foreground->AnchoredPosition(), 0.0f);
    pressPosition = glm::vec3(background->AnchoredPosition(), 0.0f);
    textRect = text ? &RectTransform::Of(text->GetGameObject()) : nullptr;
    downListener_ = PointerDown.AddListener([this] { SetPressed(); });
    upListener_ = PointerUp.AddListener([this] { SetReleased(); });
}

void SpriteButton::OnDisable() {
    if (isPressed_) SetReleased();
    PointerDown.RemoveListener(downListener_);
    PointerUp.RemoveListener(upListener_);
    downListener_ = upListener_ = 0;
    VeskButton::OnDisable();
}

} // namespace vesk
