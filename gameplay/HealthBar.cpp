/*
 * Keeps a slider and its fill colour in step with a Health by listening to its change event.
 * Enabling takes the slider and subscribes, Start shows a full bar, each event runs Refresh, and
 * disabling unsubscribes.
 */
#include "gameplay/HealthBar.h"

#include "platform/log/Log.h"

namespace vesk {

void HealthBar::OnEnable() {
    slider_ = Get<Slider>(false);
    Health* health = targetHealth.Get();
    if (!health) {
        if (!reported_) Log::Error("HealthBar on '" + Name() + "': targetHealth is not set; the bar shows nothing");
        reported_ = true;
        return;
    }
    followed_ = health;
    listener_ = health->PointsChanged.Subscribe([this] { Refresh(); });
}

void HealthBar::OnDisable() {
    // Unsubscribes from the health that was actually subscribed to, as targetHealth may have been
    // pointed elsewhere since. A listener of 0 means there is no subscription.
    if (Health* health = followed_.Get(); health && listener_ != 0) health->PointsChanged.Unsubscribe(listener_);
    followed_ = nullptr;
    listener_ = 0;
}

void HealthBar::Start() {
    Health* health = targetHealth.Get();
    Slider* bar = slider_.Get();
    if (!health || !bar) return;
    const float max = health->MaxPoints();
    bar->SetRange(bar->MinValue(), max);
    bar->SetValue(max);
    SetFillColor(1.0f);
}

void HealthBar::Refresh() {
    Health* health = followed_.Get();
    Slider* bar = slider_.Get();
    if (!health || !bar) return;
    // The value is clamped to the old range before the maximum changes, as the slider shows it.
    bar->SetValue(health->CurrentPoints());
    bar->SetRange(bar->MinValue(), health->MaxPoints());
    SetFillColor(bar->NormalizedValue());
}

void HealthBar::SetFillColor(float fraction) {
    if (Image* image = fill.Get()) image->color = gradient.Evaluate(fraction);
}

} // namespace vesk
