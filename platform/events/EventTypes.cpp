#include "platform/events/EventTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/events/MethodRegistry.h"

namespace vesk {

void RegisterEventTypes() {
    // A button that plays a sound is the common case that needs no game code.
    MethodRegistry::Register<AudioSource>("Play", &AudioSource::Play);
    MethodRegistry::Register<AudioSource>("Stop", &AudioSource::Stop);
}

} // namespace vesk
