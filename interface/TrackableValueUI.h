#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>

#include "animation/TweenSugar.h"
#include "core/SmartScript.h"
#include "core/TrackableValue.h"
#include "interface/NumberText.h"
#include "platform/base/Error.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace vesk {

/// Which element of a value label pops when its value changes.
enum class PunchMode { Icon = 0, Label = 1, Both = 2, None = 3 };

/// The observed value of a TrackableValueUI together with the object that owns it.
template <class T>
struct TrackableSource {
    /// The value; nullptr when there is none to observe.
    TrackableValue<T>* value = nullptr;
    /// Owner of `value`; once it is destroyed the value is no longer touched.
    Ref<Object> owner;
};

/// A text label bound to an observable value: it redraws on every change, optionally counting up
/// to the new value, and pops its icon or label with the interface punch.
template <class T>
class TrackableValueUI : public SmartScript {
public:
    /// The label written; may be missing (nothing is drawn then).
    Ref<Text> _label;
    /// An icon beside the label; may be missing.
    Ref<Transform> _icon;
    /// Which element pops on change.
    PunchMode _punchMode = PunchMode::Icon;
    /// Seconds of the count-up; any value > 0 turns it on.
    float _numericAnimationDuration = -1.0f;
    /// Seconds before the count-up starts; negative counts as 0.
    float _numericAnimationDelay = 0.0f;

    /// Finds the value, records the rest scales, follows the value and draws it. Fails with an
    /// error when there is no value to observe.
    void OnEnable() override {
        TrackableSource<T> source = FindTrackable();
        if (!source.value || !source.owner)
            throw Error(TypeLabel() + " on '" + Name() + "' found no value to show");
        _trackable = source.value;
        trackableOwner_ = source.owner;
        if (Transform* icon = _icon.Get()) _iconOriginalLocalScale = icon->LocalScale();
        if (Text* label = _label.Get()) _labelOriginalLocalScale = label->GetTransform().LocalScale();
        _timeSinceStart = static_cast<float>(GetGameObject().GetScene().Services().GetTime().GameTime());
        listener_ = _trackable->Changed.Subscribe([this](T value) { Redraw(value); });
        Redraw(_trackable->Value());
    }

    /// Stops following the value.
    void OnDisable() override {
        // The owner may be gone already (its scene torn down first); its value went with it.
        if (trackableOwner_ && listener_) _trackable->Changed.Unsubscribe(listener_);
        listener_ = 0;
        _trackable = nullptr;
        trackableOwner_ = nullptr;
    }

    /// Shows `newValue`: a count-up when the count-up duration is > 0, else the text at once and a
    /// pop when CanPunch.
    void Redraw(T newValue) {
        if (_numericAnimationDuration > 0) {
            PlayNumericAnimation(newValue);
            return;
        }
        if (Text* label = _label.Get()) label->text = ValueToText(newValue);
        if (CanPunch()) PlayPunch();
    }

    /// Counts the label from the previous count-up's target (0 at first) to `newValue`, then pops.
    /// A count-up already running goes on. Throws Error unless T is double, float or int.
    void PlayNumericAnimation(T newValue) {
        float target = 0;
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float> || std::is_same_v<T, int>)
            target = static_cast<float>(newValue);
        else
            throw Error("If you want numeric animation, label also should be float or int!");
        const float start = _lastDesired;
        _lastDesired = target;
        GetGameObject().GetScene().Services()
            .GetTweens()
            .Value(start, target, _numericAnimationDuration,
                   [this](float shown) {
                       if (Text* label = _label.Get()) label->text = FloatToText(shown);
                   })
            .SetDelay(std::max(_numericAnimationDelay, 0.0f))
            .SetLink(*this)
            .OnComplete([this] { PlayPunch(); });
    }

    /// Restores the rest scale of the punched elements and pops the icon (Icon), the label (Label,
    /// Both) or nothing (None, or the element missing), replacing a running pop.
    void PlayPunch() {
        Transform* target = nullptr;
        if (_punchMode == PunchMode::Icon || _punchMode == PunchMode::Both) {
            if (Transform* icon = _icon.Get()) {
                icon->SetLocalScale(_iconOriginalLocalScale);
                target = icon;
            }
        }
        if (_punchMode == PunchMode::Label || _punchMode == PunchMode::Both) {
            if (Text* label = _label.Get()) {
                label->GetTransform().SetLocalScale(_labelOriginalLocalScale);
                target = &label->GetTransform();
            }
        }
        _punchTween.Kill();
        if (target) _punchTween = TweenSugar::PunchUI(*target);
    }

    /// More than 0.1 s of game time since the last enabling, and the mode is not None.
    bool CanPunch() const {
        const double now = GetGameObject().GetScene().Services().GetTime().GameTime();
        return now - _timeSinceStart > 0.1 && _punchMode != PunchMode::None;
    }

protected:
    /// The value to observe; called at each enabling.
    virtual TrackableSource<T> FindTrackable() = 0;
    /// The label text of `value`: its own text form (the general number form for a float).
    virtual std::string ValueToText(T value) {
        if constexpr (std::is_floating_point_v<T>) return NumberText::General(static_cast<float>(value));
        else if constexpr (std::is_same_v<T, bool>) return value ? "True" : "False";
        else if constexpr (std::is_integral_v<T>) return std::to_string(value);
        else if constexpr (std::is_convertible_v<T, std::string_view>) return std::string(std::string_view(value));
        else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
    /// The label text of a count-up step: `value` rounded half to even as a whole number.
    virtual std::string FloatToText(float value) { return NumberText::Whole(value); }

    /// The observed value while enabled.
    TrackableValue<T>* _trackable = nullptr;
    /// Rest scales, recorded at each enabling.
    glm::vec3 _iconOriginalLocalScale{1.0f};
    glm::vec3 _labelOriginalLocalScale{1.0f};
    /// Game time (seconds) of the last enabling.
    float _timeSinceStart = 0.0f;
    /// Target of the last count-up; kept across disabling.
    float _lastDesired = 0.0f;
    /// The running pop, if any.
    Tween _punchTween;

private:
    Ref<Object> trackableOwner_;
    int listener_ = 0;
};

} // namespace vesk
