#include "platform/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>

namespace vesk {
namespace {

// The first value of `tone` that is out of range: its key and what is wrong; empty when fine.
struct ToneProblem {
    const char* key = nullptr;
    std::string what;
};

std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

ToneProblem CheckTone(const ToneDescription& t) {
    const float nyquist = kAudioSampleRate / 2.0f;
    if (!(t.frequency > 0.0f && t.frequency <= nyquist))
        return {"frequency", "frequency " + Number(t.frequency) + " Hz is outside (0, " + Number(nyquist) + "]"};
    if (!(t.duration > 0.0f && t.duration <= ToneDescription::kMaxToneSeconds))
        return {"duration", "duration " + Number(t.duration) + " s is outside (0, " +
                                Number(ToneDescription::kMaxToneSeconds) + "]"};
    if (!(t.volume >= 0.0f && t.volume <= 1.0f)) return {"volume", "volume " + Number(t.volume) + " is outside [0, 1]"};
    // Fades longer than the tone are fine: it then never reaches full volume.
    const std::string fadeRange = "[0, " + Number(ToneDescription::kMaxToneSeconds) + "]";
    if (!(t.attack >= 0.0f && t.attack <= ToneDescription::kMaxToneSeconds))
        return {"attack", "attack " + Number(t.attack) + " s is outside " + fadeRange};
    if (!(t.release >= 0.0f && t.release <= ToneDescription::kMaxToneSeconds))
        return {"release", "release " + Number(t.release) + " s is outside " + fadeRange};
    return {};
}

// Noise of its own, seeded the same every time: a clip never draws from the game's random stream.
class NoiseGenerator {
public:
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state_ = 0x9E3779B9u;
};

} // namespace

float AudioClip::Length() const { return static_cast<float>(Frames()) / static_cast<float>(kAudioSampleRate); }

bool AudioClip::FirstSilentPlay() const {
    const bool first = !silentPlayReported_;
    silentPlayReported_ = true;
    return first;
}

std::shared_ptr<const SampleBuffer> AudioClip::Synthesise(const ToneDescription& tone) {
    if (const ToneProblem p = CheckTone(tone); p.key) throw Error("bad tone: " + p.what);
    const double rate = kAudioSampleRate;
    const int frames = std::max(1, static_cast<int>(std::lround(tone.duration * rate)));
    auto buffer = std::make_shared<SampleBuffer>();
    buffer->samples.resize(static_cast<size_t>(frames) * kAudioChannels);
    NoiseGenerator noise;
    float held = 0.0f;
    long heldStep = -1;
    for (int n = 0; n < frames; ++n) {
        const double t = n / rate;
        const double cycles = tone.frequency * t;
        float v = 0.0f;
        switch (tone.wave) {
        case Waveform::Sine:
            v = static_cast<float>(std::sin(2.0 * std::numbers::pi * cycles));
            break;
        case Waveform::Square:
            v = cycles - std::floor(cycles) < 0.5 ? 1.0f : -1.0f;
            break;
        case Waveform::Noise:
            if (const long step = static_cast<long>(cycles); step != heldStep) {
                heldStep = step;
                held = noise.Next();
            }
            v = held;
            break;
        }
        // Linear fades; the first and the last frame are silent, so the clip starts and ends without a click.
        double gain = 1.0;
        if (tone.attack > 0.0f) gain = std::min(gain, t / tone.attack);
        if (tone.release > 0.0f) gain = std::min(gain, (frames - 1 - n) / rate / tone.release);
        const float s = v * tone.volume * static_cast<float>(std::clamp(gain, 0.0, 1.0));
        buffer->samples[static_cast<size_t>(n) * 2] = s;
        buffer->samples[static_cast<size_t>(n) * 2 + 1] = s;
    }
    return buffer;
}

std::shared_ptr<const SampleBuffer> AudioClip::LoadWav(const std::filesystem::path& file) {
    const std::string name = "WAV file \"" + file.string() + "\"";
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &data, &length))
        throw Error("cannot read " + name + ": " + SDL_GetError());
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(data, SDL_FreeWAV);
    // One conversion of the whole file (SDL's streaming converter drops the last frames when it resamples).
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, static_cast<int>(spec.freq), AUDIO_F32SYS, kAudioChannels,
                          kAudioSampleRate) < 0)
        throw Error("cannot convert " + name + ": " + SDL_GetError());
    std::vector<Uint8> bytes(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(data, data + length, bytes.begin());
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) throw Error("cannot convert " + name + ": " + SDL_GetError());
    auto buffer = std::make_shared<SampleBuffer>();
    const size_t frames = static_cast<size_t>(cvt.len_cvt) / (sizeof(float) * kAudioChannels);
    buffer->samples.resize(frames * kAudioChannels);
    std::memcpy(buffer->samples.data(), bytes.data(), buffer->samples.size() * sizeof(float));
    if (buffer->samples.empty()) throw Error(name + " holds no samples");
    return buffer;
}

void FieldTraits<ClipSound>::Read(const Json& j, ClipSound& v, ReadContext& c) {
    v.buffer = nullptr;
    if (j.is_null()) return;
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        if (!c.Assets()) c.Fail("WAV files are read from the asset folder, which is not available here");
        if (!c.Assets()->Exists(path)) c.Fail("no such WAV file \"" + path + "\" under " + c.Assets()->Root().string());
        try {
            v.buffer = AudioClip::LoadWav(c.Assets()->Root() / path);
        } catch (const Error& e) {
            c.Fail(e.what());
        }
        return;
    }
    if (!j.is_object()) c.Expected("a WAV file path or a tone object {\"wave\": ..., \"frequency\": ...}", j);
    ToneDescription tone;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(c, it.key());
        const std::string& key = it.key();
        if (key == "wave") {
            if (!it->is_string()) c.Expected("\"sine\", \"square\" or \"noise\"", *it);
            const std::string wave = it->get<std::string>();
            if (wave == "sine") tone.wave = Waveform::Sine;
            else if (wave == "square") tone.wave = Waveform::Square;
            else if (wave == "noise") tone.wave = Waveform::Noise;
            else c.Fail("unknown wave \"" + wave + "\" (expected one of: sine, square, noise)");
        } else if (key == "frequency") {
            tone.frequency = ReadNumber(*it, c);
        } else if (key == "duration") {
            tone.duration = ReadNumber(*it, c);
        } else if (key == "volume") {
            tone.volume = ReadNumber(*it, c);
        } else if (key == "attack") {
            tone.attack = ReadNumber(*it, c);
        } else if (key == "release") {
            tone.release = ReadNumber(*it, c);
        } else {
            c.Fail("unknown tone key \"" + key + "\" (expected wave, frequency, duration, volume, attack or release)");
        }
    }
    if (const ToneProblem p = CheckTone(tone); p.key) {
        PathScope scope(c, p.key);
        c.Fail(p.what);
    }
    v.buffer = AudioClip::Synthesise(tone);
}

} // namespace vesk
