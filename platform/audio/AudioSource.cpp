/*
 * Ties a component to one mixer voice at a time, remembered by its id. Play stops the old voice,
 * starts the clip and notes the settings it sent; LateUpdate compares the fields with those notes
 * and forwards only differences. Disabling or destroying the source stops the voice.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// The mixer of the source's scene; none in a scene made without the engine's services.
AudioMixer* Mixer(const Component& source) { return source.GetGameObject().GetScene().Services().audio; }

} // namespace

// A scene freed without hooks must not leave its sounds playing.
AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
    AudioMixer* mixer = Mixer(*this);
    if (!mixer) return;
    // Stopped before the clip is checked, so playing with no clip still silences the previous
    // sound.
    mixer->Stop(voice_);
    voice_ = {};
    const AudioClip* c = clip.Get();
    if (!c) return;
    if (!c->Buffer()) {
        if (c->FirstSilentPlay())
            Log::Warning("AudioSource on '" + Name() + "': clip '" + c->Name() + "' has no \"sound\"; nothing plays");
        return;
    }
    voice_ = mixer->Play({c->Buffer(), pitch, volume, loop});
    ++plays_;
    sentPitch_ = pitch;
    sentVolume_ = volume;
    sentLoop_ = loop;
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = Mixer(*this)) mixer->Stop(voice_);
    voice_ = {};
}

bool AudioSource::IsPlaying() const {
    const AudioMixer* mixer = Mixer(*this);
    return mixer && mixer->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    // Only a source without a voice is skipped; the id of a sound that ended by itself stays set,
    // and the mixer ignores it.
    if (voice_.index < 0) return;
    AudioMixer* mixer = Mixer(*this);
    if (!mixer) return;
    if (pitch != sentPitch_) mixer->SetPitch(voice_, sentPitch_ = pitch);
    if (volume != sentVolume_) mixer->SetVolume(voice_, sentVolume_ = volume);
    if (loop != sentLoop_) mixer->SetLoop(voice_, sentLoop_ = loop);
}

} // namespace vesk
