/*
 * Collects dots on enabling, subscribes to an integer and redraws on each change until disabled.
 */
#include "interface/DotView.h"

#include <algorithm>

namespace vesk {

void DotView::OnEnable() {
    _dots.clear();
    for (Dot* dot : ChildrenGets<Dot>()) _dots.emplace_back(dot);
    TrackableValue<int>& value = Trackable();
    subscription_ = value.Changed.Subscribe([this](int count) { Redraw(count); });
    // The subscription reports only changes, so the present value is drawn here.
    Redraw(value.Value());
}

void DotView::OnDisable() {
    if (subscription_ == 0) return;
    Trackable().Changed.Unsubscribe(subscription_);
    subscription_ = 0;
}

void DotView::Redraw(int count) {
    for (const Ref<Dot>& dot : _dots)
        if (dot) dot->SetIsFilled(false);
    // With five dots, a count of 7 fills five and -1 fills none.
    const int filled = std::clamp(count, 0, static_cast<int>(_dots.size()));
    for (int i = 0; i < filled; ++i)
        if (Dot* dot = _dots[i].Get()) dot->SetIsFilled(true);
}

} // namespace vesk
