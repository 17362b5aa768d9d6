/*
 * Loads a randomly picked clip, pitch and volume into an audio source before playing it. Play and
 * Start both go through Reinit first, then reach the source through Source, which caches it and
 * raises an error when there is none.
 */
#include "cameras/SoundPresetPlayer.h"

#include "platform/base/Error.h"
#include "utilities/EnumerableSugar.h"
#include "utilities/VeskMath.h"

namespace vesk {

void SoundPresetPlayer::Play() {
    Reinit();
    Source().Play();
}

void SoundPresetPlayer::Reinit() {
    const Ref<SoundPreset> picked = EnumerableSugar::GetRandomElement(soundPresets);
    if (!_audioSource) _audioSource = Get<AudioSource>();
    const SoundPreset* preset = picked.Get();
    if (!preset) throw Error("SoundPresetPlayer on '" + Name() + "': a sound preset of its list is missing");
    // Returns before the source is touched, so a following Play repeats the clip, pitch and volume
    // it already had.
    if (preset->clips.empty()) return;
    AudioSource& source = Source();
    // Draw order: clip, pitch, volume.
    source.clip = EnumerableSugar::GetRandomElement(preset->clips);
    source.pitch = VeskMath::RandomFloat(preset->pitch);
    source.volume = VeskMath::RandomFloat(preset->volume);
}

void SoundPresetPlayer::Start() {
    Reinit();
    // Comes after Reinit, so the sound started here uses the new draw.
    if (Source().playOnAwake) Source().Play();
}

AudioSource& SoundPresetPlayer::Source() {
    if (!_audioSource) _audioSource = Get<AudioSource>();
    if (!_audioSource) throw Error("SoundPresetPlayer on '" + Name() + "' has no AudioSource to play through");
    return *_audioSource;
}

} // namespace vesk
