#include "interface/LabelBase.h"

#include "platform/scene/Scene.h"

namespace vesk {

void LabelBase::Start() {
    Redraw();
    if (UpdateRate() > 0) ScheduleRedraw(StartRate());
}

void LabelBase::Update() {
    if (UpdateRate() < 0) Redraw();
}

void LabelBase::Redraw() {
    if (Text* label = _label.Get()) label->text = _preText + GetText();
}

void LabelBase::ScheduleRedraw(float delay) {
    // Each call books the next one, so the first wait may differ from the period.
    timer_ = GetGameObject().GetScene().Services()
                 .GetTweens()
                 .DelayedCall(delay,
                              [this] {
                                  Redraw();
                                  ScheduleRedraw(UpdateRate());
                              })
                 .SetLink(*this);
}

} // namespace vesk
