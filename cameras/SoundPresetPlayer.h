#pragma once

#include <vector>

#include "cameras/SoundPreset.h"
#include "core/SmartScript.h"
#include "platform/audio/AudioSource.h"

namespace vesk {

/// Plays varied one-shot sounds: each time it picks a random preset, a random clip of it and a
/// random pitch and volume in the preset's ranges, so repeated sounds do not repeat exactly.
class SoundPresetPlayer : public SmartScript {
public:
    /// Editor-set: the presets to pick from; must not be empty.
    std::vector<Ref<SoundPreset>> soundPresets;
    /// Editor-set: the source to play through; taken from the same object when missing.
    Ref<AudioSource> _audioSource;

    /// Reinit, then plays the source.
    void Play();
    /// Picks a new preset, clip, pitch and volume for the source without playing. A preset
    /// without clips leaves the source as it was. Raises Error "You trying to get random element
    /// from null or empty list!" for empty soundPresets, and Error when the picked preset is
    /// missing or a sound is to be set and there is no source.
    void Reinit();

    /// Reinit, then plays when the source plays on its own when switched on.
    void Start() override;

private:
    AudioSource& Source();
};

} // namespace vesk
