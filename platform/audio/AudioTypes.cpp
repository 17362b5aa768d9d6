/*
 * Registers the audio types with their fields under the names given here.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldTraits.h"

namespace vesk {

void RegisterAudioTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // AudioSource is registered last, so finding it means an earlier call got past the clip too.
    if (r.Find<AudioSource>()) return;
    r.Asset<AudioClip>("AudioClip").Field("sound", &AudioClip::sound);
    r.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("pitch", &AudioSource::pitch)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

} // namespace vesk
