#include "platform/events/EventTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/FieldTraits.h"
#include "platform/events/FeedbackPlayer.h"
#include "platform/events/MethodRegistry.h"

namespace vesk {

void RegisterEventTypes() {
    // A button that plays a sound is the common case that needs no game code.
    MethodRegistry::Register<AudioSource>("Play", &AudioSource::Play);
    MethodRegistry::Register<AudioSource>("Stop", &AudioSource::Stop);
    MethodRegistry::Register<FeedbackPlayer>("Play", &FeedbackPlayer::Play);
    TypeRegistry& r = TypeRegistry::Get();
    if (r.Find<FeedbackPlayer>()) return;
    r.Component<FeedbackPlayer>("FeedbackPlayer")
        .Field("vibrationMs", &FeedbackPlayer::vibrationMs, Within{0, FeedbackPlayer::kMaxVibrationMs})
        .Field("amplitude", &FeedbackPlayer::amplitude, Within{1, 255})
        .Field("onPlay", &FeedbackPlayer::onPlay);
}

} // namespace vesk
