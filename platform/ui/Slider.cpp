/*
 * Keeps a value inside a range and shows it through the anchors or fill amount of a fill rect and
 * the anchors of a handle. The value setters and pointer input all end in Set, which clamps,
 * compares, stores, updates the visuals and then tells the listeners. A pointer position becomes a
 * fraction of the track first and goes in through SetNormalizedValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vesk {

void Slider::Awake() {
    RectTransform::Of(GetGameObject());
    // std::clamp needs its lower bound not to exceed the upper, so the range is put in order
    // before Clamped runs.
    if (maxValue_ < minValue_) {
        Log::Warning("Slider on '" + Name() + "': maxValue is below minValue; the two are swapped");
        std::swap(minValue_, maxValue_);
    }
    value_ = Clamped(value_);
}

void Slider::OnEnable() { UpdateVisuals(); }

float Slider::Clamped(float value) const {
    // NaN would pass through std::clamp unchanged; both infinities also become the minimum.
    if (!std::isfinite(value)) value = minValue_;
    if (wholeNumbers_) {
        const float lo = std::ceil(minValue_), hi = std::floor(maxValue_);
        // A range of 0.5 to 3.7 allows 1 to 3, so 3.6 rounds to 4 and is cut to 3. A range of 0.2
        // to 0.8 holds no whole number and falls through to the plain clamp.
        if (lo <= hi) return std::clamp(std::nearbyint(value), lo, hi);
    }
    return std::clamp(value, minValue_, maxValue_);
}

void Slider::Set(float value, bool notify) {
    const float v = Clamped(value);
    // Dragging within the same whole number stops here, so listeners hear real changes only.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (!notify) return;
    // Listeners may add or remove listeners: new ones wait for the next change.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i)
        if (listeners_[i].id != 0) listeners_[i].listener(value_);
    std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    Set(value_, true);
    // Needed even when Set returns early: a value of 5 kept while the range grows from 0..10 to
    // 0..20 moves from 0.5 to 0.25 of the track.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    if (maxValue_ <= minValue_) return 0.0f;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

int Slider::AddValueChangedListener(Listener listener) {
    listeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void Slider::RemoveValueChangedListener(int id) {
    // Only marks the entry: Set skips id 0 and erases such entries after its loop. Ids are handed
    // out from 1.
    for (Entry& e : listeners_)
        if (e.id == id) e.id = 0;
}

int Slider::Axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = Axis();
    const float at = Reversed() ? 1.0f - n : n;
    if (RectTransform* fill = fillRect_.Get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->imageType == ImageType::Filled) {
            // Takes n rather than at, because the fill origin already expresses the reversal.
            image->SetFillAmount(n);
            image->fillOrigin = Reversed() ? FillOrigin::Right : FillOrigin::Left;
        } else {
            glm::vec2 lo(0.0f), hi(1.0f);
            // At 0.25 the fill spans 0 to 0.25 of the track; reversed, it spans 0.75 to 1.
            if (Reversed()) lo[axis] = at;
            else hi[axis] = at;
            fill->SetAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = handleRect_.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = at;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    if (!interactable) return;
    // The track is the rect the handle (or else the fill) moves in; the slider's own otherwise.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect_.Get()) track = h->ParentRect();
    if (!track)
        if (RectTransform* f = fillRect_.Get()) track = f->ParentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    const UiRect r = track->Rect();
    const int axis = Axis();
    const float length = axis == 0 ? r.width : r.height;
    // A collapsed track has no fraction to give and would divide by zero.
    if (length <= 0) return;
    const glm::vec2 p = track->ScreenToLocal(data.position);
    // On a track running from -50 to 50, a local x of 25 gives 0.75, or 0.25 once reversed. Points
    // beyond the ends stick to 0 or 1.
    const float n = std::clamp(((axis == 0 ? p.x - r.x : p.y - r.y)) / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (data.button == PointerButton::Left) SetFromPointer(data);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (data.button == PointerButton::Left) SetFromPointer(data);
}

} // namespace vesk
