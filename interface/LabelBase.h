#pragma once

#include <string>

#include "core/SmartScript.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"

namespace vesk {

/// A label that polls its text: every frame, or on a repeating timer, from GetText().
class LabelBase : public SmartScript {
public:
    /// The label written; may be missing (nothing is drawn then).
    Ref<Text> _label;
    /// Put before the text.
    std::string _preText;

    /// Seconds between timed redraws; < 0 redraws every frame, 0 draws once only.
    virtual float UpdateRate() const { return -1.0f; }
    /// Seconds before the first timed redraw.
    virtual float StartRate() const { return 0.0f; }
    /// Draws the text, then starts the repeating redraw when UpdateRate > 0.
    void Start() override;
    /// Redraws when UpdateRate < 0.
    void Update() override;
    /// Sets the label to _preText followed by GetText().
    void Redraw();

protected:
    /// The text shown after _preText.
    virtual std::string GetText() = 0;

private:
    void ScheduleRedraw(float delay);
    Tween timer_;
};

} // namespace vesk
