#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/EngineModule.h"

namespace vesk {

class Time;

/// A playing sound, as the mixer handed it out; stale once the sound ended or was stopped.
struct VoiceId {
    int index = -1;
    uint32_t generation = 0;
};

/// Parameters of one sound to play.
struct VoiceDef {
    std::shared_ptr<const SampleBuffer> buffer; ///< the sound; nothing plays without it
    float pitch = 1.0f;  ///< playback speed, clamped to 0..AudioMixer::kMaxPitch (2 = an octave up)
    float volume = 1.0f; ///< gain, clamped to 0..1
    bool loop = false;   ///< start again at the end instead of stopping
};

/// Mixes up to kMaxVoices sounds into one stereo float stream at kAudioSampleRate. Without an
/// open sound device (headless runs, tests, machines without sound) nothing is mixed unless a
/// recording asks for it, but playback still advances by each frame's real time, so sounds end on
/// time. With a device, SDL's
/// audio thread pulls the mix; every call here is safe against it.
class AudioMixer : public EngineModule {
public:
    /// Sounds that can play at once.
    static constexpr int kMaxVoices = 32;
    /// Highest playback speed.
    static constexpr float kMaxPitch = 3.0f;

    /// The silent device advances by the unscaled frame time of `clock` (the engine's, which must
    /// outlive it); without one it stands still.
    explicit AudioMixer(const Time* clock = nullptr);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens the default sound device (float or 16-bit stereo at 48 kHz, converted by SDL as
    /// needed); returns false, logs a warning and stays silent when there is none.
    bool OpenDevice();
    /// Back to the silent device; playing sounds go on there.
    void CloseDevice();
    /// A real sound device is open.
    bool HasDevice() const { return device_ != 0; }

    /// Starts a sound from its beginning. With every voice busy, the oldest one is taken over.
    /// Returns a stale id when `def` has no sound.
    VoiceId Play(const VoiceDef& def);
    /// Stops the sound; a stale id is ignored.
    void Stop(VoiceId id);
    /// Stops every sound.
    void StopAll();
    /// The sound is still playing (neither ended nor stopped).
    bool IsPlaying(VoiceId id) const;
    /// Changes a playing sound; stale ids are ignored.
    void SetPitch(VoiceId id, float pitch);
    void SetVolume(VoiceId id, float volume);
    void SetLoop(VoiceId id, bool loop);
    /// Sounds playing now.
    int PlayingCount() const;

    /// Mixes the next `frames` frames of every playing sound into `out` (2 × frames floats,
    /// overwritten, clipped to -1..1) and advances them. The device calls it; tests may too.
    void Mix(float* out, int frames);
    /// Frame step 6: without a device, advances playback by the frame's real time.
    void Render() override;
    /// Records what the silent device mixes: while `sink` is set (not null), every frame Render
    /// mixes is appended to it, so that a headless run can be listened to. A device's output is
    /// not recorded. The sink must outlive the recording.
    void Record(SampleBuffer* sink) { record_ = sink; }

private:
    struct Voice {
        std::shared_ptr<const SampleBuffer> buffer;
        double position = 0; // in frames of the buffer
        float pitch = 1;
        float volume = 1;
        bool loop = false;
        bool playing = false;
        uint32_t generation = 0;
        uint64_t started = 0; // start order, for taking over the oldest
    };
    class Lock;

    void MixLocked(float* out, int frames);
    // Moves a playing voice on by one output frame; false when it has just ended.
    static bool StepVoice(Voice& v);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static void DeviceCallback(void* self, uint8_t* stream, int bytes);

    std::array<Voice, kMaxVoices> voices_;
    uint32_t device_ = 0; // SDL_AudioDeviceID; 0 for the silent device
    uint64_t started_ = 0;
    const Time* clock_;
    double pendingFrames_ = 0; // fraction of a frame the silent device still owes
    SampleBuffer* record_ = nullptr;
};

} // namespace vesk
