#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace vesk {

class RectTransform;

/// The way a slider's value grows across its rect.
enum class SliderDirection {
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom,
};

/// A value between a minimum and a maximum, shown by a fill rect and a handle, set from code or
/// by pressing and dragging over the slider. The fill and the handle are children of one track
/// rect (usually a sibling "Fill Area" or "Handle Slide Area"); the slider anchors the fill from
/// the start of the track to the value, or sets its fill amount when the fill is a Filled image,
/// and anchors the handle at the value.
class Slider final : public Component, public IPointerDownHandler, public IDragHandler {
public:
    using Listener = std::function<void(float value)>;

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    /// Sets the range; the value is brought into it (and listeners told when it changes).
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return wholeNumbers_; }
    /// Rounds the value to whole numbers from now on.
    void SetWholeNumbers(bool whole);
    /// The value, within the range (whole when asked).
    float Value() const { return value_; }
    /// Clamps (and rounds) `value`, shows it and tells the listeners when it changed.
    void SetValue(float value);
    /// The same without telling the listeners.
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0..1 (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection direction);
    /// Whether the pointer may change the value.
    bool interactable = true;
    /// The rect stretched to the value; may be missing.
    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    /// The rect placed at the value; may be missing.
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);

    /// Adds a listener called with the new value after each change; returns an id for removal.
    int AddValueChangedListener(Listener listener);
    void RemoveValueChangedListener(int id);

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    friend void RegisterUiTypes();

    float Clamped(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);
    int Axis() const;
    bool Reversed() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;

    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextListenerId_ = 1;
};

} // namespace vesk
