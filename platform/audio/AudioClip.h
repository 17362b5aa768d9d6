#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/data/FieldTraits.h"

namespace vesk {

/// The mixer's format: frames per second and channels (interleaved float samples).
inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioChannels = 2;

/// Decoded sound in the mixer's format: interleaved stereo float samples (-1..1) at
/// kAudioSampleRate frames per second.
struct SampleBuffer {
    std::vector<float> samples; ///< left, right, left, right...
    /// Number of stereo frames.
    int Frames() const { return static_cast<int>(samples.size() / 2); }
};

/// Shapes of a synthesised tone.
enum class Waveform { Sine, Square, Saw, Noise };

/// A sound made when its clip loads: one tone, or parts played one after another ("notes") or
/// at the same time ("layers"). JSON form: {"wave": "sine"|"square"|"saw"|"noise", "frequency":
/// 880, "frequencyEnd": 440, "duration": 0.15, "volume": 0.5, "attack": 0.01, "release": 0.05};
/// every key is optional. Noise holds each random value for 1/frequency seconds, so higher is
/// hissier. A description with "notes": [...] or "layers": [...] (not both) is made of those
/// parts, and its own keys are the defaults of every part (a part may hold parts of its own);
/// layers add up, clipped to -1..1. The whole sound lasts at most kMaxToneSeconds, and a file
/// nests parts at most kMaxPartDepth deep.
struct ToneDescription {
    Waveform wave = Waveform::Sine; ///< shape of the tone
    float frequency = 440.0f; ///< Hz at the start, above 0 and at most half the sample rate
    float frequencyEnd = 0.0f; ///< Hz at the end, reached by an even glide in pitch; 0: no glide, else as frequency
    float duration = 0.2f;    ///< seconds, above 0 and at most kMaxToneSeconds
    float volume = 0.5f;      ///< peak amplitude, 0..1
    float attack = 0.005f;    ///< seconds of linear fade-in, 0..kMaxToneSeconds (may exceed duration)
    float release = 0.05f;    ///< seconds of linear fade-out at the end, 0..kMaxToneSeconds
    std::vector<ToneDescription> notes;  ///< parts played one after another; empty: none
    std::vector<ToneDescription> layers; ///< parts played together from the start; empty: none

    /// Longest sound, seconds.
    static constexpr float kMaxToneSeconds = 10.0f;
    /// Deepest nesting of parts in a clip file (a tone with notes is 1 deep).
    static constexpr int kMaxPartDepth = 8;

    /// Seconds the sound lasts: the tone's duration, the sum of its notes or the longest layer.
    float Length() const;
};

/// The sound of a clip (its "sound" field): a WAV file path below the asset folder
/// ("sounds/tap.wav", any format SDL reads, converted to the mixer format at load) or a tone
/// description object (see ToneDescription). Both are decoded when the clip loads.
struct ClipSound {
    std::shared_ptr<const SampleBuffer> buffer; ///< missing for a clip without "sound"
};

/// A sound asset ("sounds/Tap.json"); audio sources play it.
class AudioClip : public Asset {
public:
    /// Editor-set: the decoded sound.
    ClipSound sound;

    /// Decoded samples; null when the clip has no sound.
    const std::shared_ptr<const SampleBuffer>& Buffer() const { return sound.buffer; }
    /// Length in stereo frames at the mixer rate (0 without sound).
    int Frames() const { return sound.buffer ? sound.buffer->Frames() : 0; }
    /// Length in seconds at pitch 1.
    float Length() const;
    /// True the first time it is asked: lets a player warn once about a clip without sound.
    bool FirstSilentPlay() const;

    /// Samples of `tone` and its parts; throws Error naming the first value out of range.
    static std::shared_ptr<const SampleBuffer> Synthesise(const ToneDescription& tone);
    /// Decodes the WAV file at `file` into the mixer format; throws Error naming the file and
    /// what is wrong with it.
    static std::shared_ptr<const SampleBuffer> LoadWav(const std::filesystem::path& file);
    /// Writes `sound` to `file` as a 16-bit stereo WAV file at kAudioSampleRate; throws Error
    /// naming the file when it cannot be written or the sound is too long for the format (about 6 hours).
    static void SaveWav(const std::filesystem::path& file, const SampleBuffer& sound);

private:
    mutable bool silentPlayReported_ = false;
};

template <>
struct FieldTraits<ClipSound> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, ClipSound& v, ReadContext& c);
};

} // namespace vesk
