/*
 * Mixes a fixed set of voices into clipped stereo floats, pulled by SDL's audio thread through
 * DeviceCallback or, without a device, stepped by Render from the clock. Both paths advance a
 * voice through StepVoice, so a sound ends or loops by the same rule either way. Calls from game
 * code that touch the voices take Lock, except Render, which goes on only when no device is open;
 * MixLocked, StepVoice and Find leave locking to their callers.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace vesk {

// Holds the device's lock while game code touches the voices the audio thread reads.
class AudioMixer::Lock {
public:
    explicit Lock(const AudioMixer& mixer) : device_(mixer.device_) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~Lock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    // A copy taken at construction, so the unlock names the device that was locked; 0 turns both
    // calls into no-ops.
    SDL_AudioDeviceID device_;
};

AudioMixer::AudioMixer(const Time* clock) : clock_(clock) {}

// Closing the device first ends the callbacks, which read the voices about to be destroyed.
AudioMixer::~AudioMixer() { CloseDevice(); }

bool AudioMixer::OpenDevice() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound: SDL cannot start audio (") + SDL_GetError() + ")");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kAudioChannels;
    want.samples = 1024;
    want.callback = &AudioMixer::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our float stereo to whatever the hardware takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        Log::Warning(std::string("no sound: no audio device (") + SDL_GetError() + ")");
        // Balances the successful init above, since no device is left for CloseDevice to do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = device;
    // SDL opens a device paused, so device_ is already set when the first callback runs.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::CloseDevice() {
    if (!device_) return;
    // No callback runs once this returns, so the silent path can then step the voices without a
    // lock.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    pendingFrames_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId AudioMixer::Play(const VoiceDef& def) {
    // The default id has index -1, which Find rejects. Refusing empty buffers here also keeps a
    // zero length out of the mixing and the loop wrap.
    if (!def.buffer || def.buffer->Frames() == 0) return {};
    Lock lock(*this);
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.playing; });
    if (free == voices_.end())
        free = std::min_element(voices_.begin(), voices_.end(),
                                [](const Voice& a, const Voice& b) { return a.started < b.started; });
    Voice& v = *free;
    v.buffer = def.buffer;
    v.position = 0;
    v.pitch = std::clamp(def.pitch, 0.0f, kMaxPitch);
    v.volume = std::clamp(def.volume, 0.0f, 1.0f);
    v.loop = def.loop;
    v.playing = true;
    // Makes ids of the slot's earlier sounds stale: an id holding generation 4 no longer matches
    // once this reaches 5, so its owner cannot stop or change the new sound.
    ++v.generation;
    v.started = ++started_;
    return {static_cast<int>(free - voices_.begin()), v.generation};
}

void AudioMixer::Stop(VoiceId id) {
    Lock lock(*this);
    if (Voice* v = Find(id)) {
        v->playing = false;
        v->buffer.reset();
    }
}

void AudioMixer::StopAll() {
    Lock lock(*this);
    for (Voice& v : voices_) {
        v.playing = false;
        v.buffer.reset();
    }
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    Lock lock(*this);
    return Find(id) != nullptr;
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    Lock lock(*this);
    if (Voice* v = Find(id)) v->pitch = std::clamp(pitch, 0.0f, kMaxPitch);
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    Lock lock(*this);
    if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    Lock lock(*this);
    if (Voice* v = Find(id)) v->loop = loop;
}

int AudioMixer::PlayingCount() const {
    Lock lock(*this);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void AudioMixer::Mix(float* out, int frames) {
    Lock lock(*this);
    MixLocked(out, frames);
}

void AudioMixer::Render() {
    if (device_ || !clock_) return;
    pendingFrames_ += static_cast<double>(clock_->UnscaledDeltaTime()) * kAudioSampleRate;
    // Whole frames only; the fraction is owed to the next frame, so no time is lost over a run.
    int frames = static_cast<int>(pendingFrames_);
    // With 800.5 frames pending, 800 are played now and 0.5 is carried over.
    pendingFrames_ -= frames;
    if (!record_) {
        // Nobody hears it: playback moves on as the mix would move it, without the mixing.
        for (Voice& v : voices_)
            for (int f = 0; f < frames && v.playing; ++f) StepVoice(v);
        return;
    }
    // Recording goes through a fixed stack buffer in chunks: 800 frames are mixed as 512 and then
    // 288.
    constexpr int kChunk = 512;
    float scratch[kChunk * kAudioChannels];
    while (frames > 0) {
        const int n = std::min(frames, kChunk);
        MixLocked(scratch, n);
        record_->samples.insert(record_->samples.end(), scratch, scratch + n * kAudioChannels);
        frames -= n;
    }
}

bool AudioMixer::StepVoice(Voice& v) {
    v.position += v.pitch;
    const int length = v.buffer->Frames();
    if (v.position < length) return true;
    if (!v.loop) {
        v.playing = false; // the game thread drops the buffer when it reuses the voice
        return false;
    }
    // A remainder keeps the overshoot, so the loop stays in time, and copes with a step longer
    // than the buffer: with length 2, position 1.5 and pitch 3, 4.5 wraps to 0.5.
    v.position = std::fmod(v.position, static_cast<double>(length));
    return true;
}

// The caller must hold the device lock or have no device open. Each playing voice is added onto
// the zeroed output, and one that ends midway leaves the rest of its span untouched.
void AudioMixer::MixLocked(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kAudioChannels, 0.0f);
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const float* s = v.buffer->samples.data();
        const int length = v.buffer->Frames();
        for (int f = 0; f < frames; ++f) {
            // Fractional positions blend two neighbouring frames: at 10.25 the output is frame 10
            // plus a quarter of the difference to frame 11.
            const int i = static_cast<int>(v.position);
            const float frac = static_cast<float>(v.position - i);
            // The frame after the last is the first when looping, otherwise the last again.
            const int j = i + 1 < length ? i + 1 : (v.loop ? 0 : i);
            out[2 * f] += (s[2 * i] + (s[2 * j] - s[2 * i]) * frac) * v.volume;
            out[2 * f + 1] += (s[2 * i + 1] + (s[2 * j + 1] - s[2 * i + 1]) * frac) * v.volume;
            if (!StepVoice(v)) break;
        }
    }
    // Clipping waits until the voices are summed: two samples of 0.8 add up to 1.6 and come out as
    // 1.
    for (int k = 0; k < frames * kAudioChannels; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

// Gives null for an id out of range, ended, stopped or taken over. The pointer is good only while
// the caller's lock is held, as the audio thread may end the voice afterwards.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (id.index < 0 || id.index >= kMaxVoices) return nullptr;
    Voice& v = voices_[static_cast<size_t>(id.index)];
    return v.playing && v.generation == id.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

void AudioMixer::DeviceCallback(void* self, uint8_t* stream, int bytes) {
    // SDL holds the device lock while it calls this.
    static_cast<AudioMixer*>(self)->MixLocked(reinterpret_cast<float*>(stream),
                                              bytes / static_cast<int>(sizeof(float) * kAudioChannels));
}

} // namespace vesk
