#include "platform/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>

namespace vesk {
namespace {

// The first value of a tone that is out of range: its key (a path below the tone for a part's
// value, "notes/1/frequency") and what is wrong; no key when fine.
struct ToneProblem {
    std::string key;
    std::string what;
};

std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The first problem of the tone's own values and of the way its parts are combined, not of the parts.
ToneProblem CheckValues(const ToneDescription& t) {
    const float nyquist = kAudioSampleRate / 2.0f;
    const std::string frequencyRange = "(0, " + Number(nyquist) + "]";
    if (!(t.frequency > 0.0f && t.frequency <= nyquist))
        return {"frequency", "frequency " + Number(t.frequency) + " Hz is outside " + frequencyRange};
    if (!(t.frequencyEnd == 0.0f || (t.frequencyEnd > 0.0f && t.frequencyEnd <= nyquist)))
        return {"frequencyEnd", "frequencyEnd " + Number(t.frequencyEnd) + " Hz is neither 0 nor in " + frequencyRange};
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
    if (!t.notes.empty() && !t.layers.empty()) return {"layers", "a sound has notes or layers, not both"};
    return {};
}

// The first problem of the tone or of any of its parts.
ToneProblem CheckParts(const ToneDescription& t) {
    if (ToneProblem p = CheckValues(t); !p.key.empty()) return p;
    for (const auto& [name, parts] : {std::pair{"notes", &t.notes}, std::pair{"layers", &t.layers}})
        for (size_t i = 0; i < parts->size(); ++i)
            if (ToneProblem p = CheckParts((*parts)[i]); !p.key.empty())
                return {std::string(name) + "/" + std::to_string(i) + "/" + p.key, p.what};
    return {};
}

// The whole sound must fit the length limit.
ToneProblem CheckLength(const ToneDescription& t) {
    const float length = t.Length();
    if (length <= ToneDescription::kMaxToneSeconds) return {};
    const char* key = !t.notes.empty() ? "notes" : !t.layers.empty() ? "layers" : "duration";
    return {key, "the sound lasts " + Number(length) + " s, over " + Number(ToneDescription::kMaxToneSeconds)};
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

// Frames of one tone (at least one), of its notes in a row, or of its longest layer.
long ToneFrames(const ToneDescription& t) {
    long frames = 0;
    if (!t.notes.empty()) {
        for (const ToneDescription& n : t.notes) frames += ToneFrames(n);
    } else if (!t.layers.empty()) {
        for (const ToneDescription& l : t.layers) frames = std::max(frames, ToneFrames(l));
    } else {
        frames = std::max(1L, std::lround(t.duration * static_cast<double>(kAudioSampleRate)));
    }
    return frames;
}

// Adds the mono samples of `t` to `out`, which holds ToneFrames(t) of them.
void RenderTone(const ToneDescription& t, float* out) {
    if (!t.notes.empty()) {
        for (const ToneDescription& n : t.notes) {
            RenderTone(n, out);
            out += ToneFrames(n);
        }
        return;
    }
    if (!t.layers.empty()) {
        for (const ToneDescription& l : t.layers) RenderTone(l, out);
        return;
    }
    const double rate = kAudioSampleRate;
    const long frames = ToneFrames(t);
    // An even glide in pitch: the frequency changes by the same ratio every second, and the
    // cycles played by time t are the integral of that frequency.
    const bool glides = t.frequencyEnd > 0.0f && t.frequencyEnd != t.frequency;
    const double glideRate = glides ? std::log(static_cast<double>(t.frequencyEnd) / t.frequency) / (frames / rate) : 0.0;
    NoiseGenerator noise;
    float held = 0.0f;
    long heldStep = -1;
    for (long n = 0; n < frames; ++n) {
        const double time = n / rate;
        const double cycles = glides ? t.frequency * std::expm1(glideRate * time) / glideRate : t.frequency * time;
        const double phase = cycles - std::floor(cycles);
        float v = 0.0f;
        switch (t.wave) {
        case Waveform::Sine:
            v = static_cast<float>(std::sin(2.0 * std::numbers::pi * cycles));
            break;
        case Waveform::Square:
            v = phase < 0.5 ? 1.0f : -1.0f;
            break;
        case Waveform::Saw:
            v = static_cast<float>(2.0 * phase - 1.0);
            break;
        case Waveform::Noise:
            if (const long step = static_cast<long>(cycles); step != heldStep) {
                heldStep = step;
                held = noise.Next();
            }
            v = held;
            break;
        }
        // Linear fades; the first and the last frame are silent, so the tone starts and ends without a click.
        double gain = 1.0;
        if (t.attack > 0.0f) gain = std::min(gain, time / t.attack);
        if (t.release > 0.0f) gain = std::min(gain, (frames - 1 - n) / rate / t.release);
        out[n] += v * t.volume * static_cast<float>(std::clamp(gain, 0.0, 1.0));
    }
}

// Reads the tone object `j` into `tone`, which holds the defaults (its parent's values); then its
// parts, each starting from the values of this tone. `depth` counts the parts above it.
void ReadTone(const Json& j, ToneDescription& tone, ReadContext& c, int depth = 0) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(c, it.key());
        const std::string& key = it.key();
        if (key == "wave") {
            if (!it->is_string()) c.Expected("\"sine\", \"square\", \"saw\" or \"noise\"", *it);
            const std::string wave = it->get<std::string>();
            if (wave == "sine") tone.wave = Waveform::Sine;
            else if (wave == "square") tone.wave = Waveform::Square;
            else if (wave == "saw") tone.wave = Waveform::Saw;
            else if (wave == "noise") tone.wave = Waveform::Noise;
            else c.Fail("unknown wave \"" + wave + "\" (expected one of: sine, square, saw, noise)");
        } else if (key == "frequency") {
            tone.frequency = ReadNumber(*it, c);
        } else if (key == "frequencyEnd") {
            tone.frequencyEnd = ReadNumber(*it, c);
        } else if (key == "duration") {
            tone.duration = ReadNumber(*it, c);
        } else if (key == "volume") {
            tone.volume = ReadNumber(*it, c);
        } else if (key == "attack") {
            tone.attack = ReadNumber(*it, c);
        } else if (key == "release") {
            tone.release = ReadNumber(*it, c);
        } else if (key == "notes" || key == "layers") {
            if (!it->is_array() || it->empty()) c.Expected("a non-empty array of tone objects", *it);
            // A bound on the reader's recursion, so that no file can exhaust the stack.
            if (depth >= ToneDescription::kMaxPartDepth)
                c.Fail("parts are nested more than " + std::to_string(ToneDescription::kMaxPartDepth) + " deep");
        } else {
            c.Fail("unknown tone key \"" + key +
                   "\" (expected wave, frequency, frequencyEnd, duration, volume, attack, release, notes or layers)");
        }
    }
    tone.notes.clear();
    tone.layers.clear();
    if (j.contains("notes") && j.contains("layers")) {
        PathScope scope(c, "layers");
        c.Fail("a sound has notes or layers, not both");
    }
    if (const ToneProblem p = CheckValues(tone); !p.key.empty()) {
        PathScope scope(c, p.key);
        c.Fail(p.what);
    }
    // Every part starts from this tone's own values, without parts.
    const ToneDescription defaults = tone;
    for (const auto& [name, parts] : {std::pair{"notes", &tone.notes}, std::pair{"layers", &tone.layers}}) {
        const auto found = j.find(name);
        if (found == j.end()) continue;
        PathScope scope(c, name);
        for (size_t i = 0; i < found->size(); ++i) {
            PathScope item(c, i);
            const Json& part = (*found)[i];
            if (!part.is_object()) c.Expected("a tone object", part);
            ToneDescription& child = parts->emplace_back(defaults);
            ReadTone(part, child, c, depth + 1);
        }
    }
}

} // namespace

float ToneDescription::Length() const {
    float length = 0.0f;
    if (!notes.empty()) {
        for (const ToneDescription& n : notes) length += n.Length();
    } else if (!layers.empty()) {
        for (const ToneDescription& l : layers) length = std::max(length, l.Length());
    } else {
        length = duration;
    }
    return length;
}

float AudioClip::Length() const { return static_cast<float>(Frames()) / static_cast<float>(kAudioSampleRate); }

bool AudioClip::FirstSilentPlay() const {
    const bool first = !silentPlayReported_;
    silentPlayReported_ = true;
    return first;
}

std::shared_ptr<const SampleBuffer> AudioClip::Synthesise(const ToneDescription& tone) {
    ToneProblem p = CheckParts(tone);
    if (p.key.empty()) p = CheckLength(tone);
    if (!p.key.empty()) throw Error("bad tone: " + p.key + ": " + p.what);
    std::vector<float> mono(static_cast<size_t>(ToneFrames(tone)), 0.0f);
    RenderTone(tone, mono.data());
    auto buffer = std::make_shared<SampleBuffer>();
    buffer->samples.resize(mono.size() * kAudioChannels);
    for (size_t n = 0; n < mono.size(); ++n) {
        const float s = std::clamp(mono[n], -1.0f, 1.0f);
        buffer->samples[n * 2] = s;
        buffer->samples[n * 2 + 1] = s;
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

void AudioClip::SaveWav(const std::filesystem::path& file, const SampleBuffer& sound) {
    // The file's sizes are 32-bit: a longer sound would be written with wrong ones.
    if (sound.samples.size() > (UINT32_MAX - 36) / sizeof(int16_t))
        throw Error("cannot write WAV file \"" + file.string() + "\": the sound is too long for a WAV file");
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(sound.samples.size() * sizeof(int16_t));
    // RIFF is little-endian, as are the machines this runs on.
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(kAudioChannels);
    u32(kAudioSampleRate);
    u32(kAudioSampleRate * kAudioChannels * 2);
    u16(kAudioChannels * 2);
    u16(16);
    out << "data";
    u32(bytes);
    std::vector<int16_t> pcm(sound.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(sound.samples[i], -1.0f, 1.0f) * 32767.0f));
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(bytes));
    out.close();
    if (!out) throw Error("cannot write WAV file \"" + file.string() + "\"");
}

void FieldTraits<ClipSound>::Read(const Json& j, ClipSound& v, ReadContext& c) {
    v.buffer = nullptr;
    if (j.is_null()) return;
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        if (!c.Assets()) c.Fail("WAV files are read from the asset folder, which is not available here");
        const std::filesystem::path file = c.Assets()->Find(path, "WAV file", &c);
        try {
            v.buffer = AudioClip::LoadWav(file);
        } catch (const Error& e) {
            c.Fail(e.what());
        }
        return;
    }
    if (!j.is_object()) c.Expected("a WAV file path or a tone object {\"wave\": ..., \"frequency\": ...}", j);
    ToneDescription tone;
    ReadTone(j, tone, c);
    if (const ToneProblem p = CheckLength(tone); !p.key.empty()) {
        PathScope scope(c, p.key);
        c.Fail(p.what);
    }
    v.buffer = AudioClip::Synthesise(tone);
}

} // namespace vesk
