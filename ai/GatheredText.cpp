/*
 * Keeps a label equal to a gatherer's load, by writing it once at the start and then on each
 * change event.
 */
#include "ai/GatheredText.h"

#include <string>

#include "ai/Gatherer.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace vesk {

void GatheredText::Start() {
    _text = Ref<Text>(GetComponent<Text>());
    Gatherer* gatherer = ParentGet<Gatherer>();
    if (!gatherer || !_text.Get()) {
        Log::Error("GatheredText on '" + Name() + "' needs a Text on its object and a Gatherer among its parents");
        return;
    }
    gatherer_ = Ref<Gatherer>(gatherer);
    // The event is raised only on changes, so the starting count is written here.
    _text.Get()->text = std::to_string(gatherer->Gathered());
    subscription_ = gatherer->OnGatheredChanged.Subscribe([this](int count) {
        if (Text* text = _text.Get()) text->text = std::to_string(count);
    });
}

void GatheredText::OnDestroy() {
    // The handler captures this component, so it must not outlive it.
    if (Gatherer* gatherer = gatherer_.Get()) gatherer->OnGatheredChanged.Unsubscribe(subscription_);
}

} // namespace vesk
