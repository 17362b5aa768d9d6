#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Plays one clip at a time through the engine's mixer. Changes of pitch, volume and loop reach a
/// playing sound at the end of the frame's updates; switching the source off stops it.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    /// Editor-set: the clip Play starts; may be missing (then nothing plays).
    Ref<AudioClip> clip;
    /// Editor-set: playback speed, 0..3 (2 plays an octave higher in half the time).
    float pitch = 1.0f;
    /// Editor-set: gain, 0..1.
    float volume = 1.0f;
    /// Editor-set: start the clip again when it ends.
    bool loop = false;
    /// Editor-set: play whenever the source is switched on.
    bool playOnAwake = true;

    /// Starts `clip` from its beginning, stopping what this source played before.
    void Play();
    /// Stops the sound of this source.
    void Stop();
    /// A sound started by Play is still sounding.
    bool IsPlaying() const;
    /// Sounds this source has started since it was made.
    int Plays() const { return plays_; }

    /// Plays when playOnAwake is set.
    void OnEnable() override;
    /// Stops the sound.
    void OnDisable() override;
    /// Passes changed pitch, volume and loop on to the playing sound.
    void LateUpdate() override;

private:
    VoiceId voice_;
    int plays_ = 0;
    // What the playing voice was last given, so that only changes are passed on.
    float sentPitch_ = 1.0f;
    float sentVolume_ = 1.0f;
    bool sentLoop_ = false;
};

} // namespace vesk
