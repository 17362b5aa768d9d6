#pragma once

#include <glm/glm.hpp>

#include "core/GameStateMachineUser.h"

namespace vesk {

class AudioSource;
class Rigidbody;

/// The engine's hum: a looping source whose pitch, and a little its volume, follow the speed of a
/// body, eased so that bumps do not warble. It sounds only while the ride runs: silent before the
/// start, fading out when the game pauses, is won or is lost, and in again when it runs on.
class EngineSound : public GameStateMachineUser {
public:
    /// Volume under which a fading hum is stopped.
    static constexpr float kSilentVolume = 0.001f;

    /// The looping source of the hum; taken from the same object when missing.
    Ref<AudioSource> _source;
    /// The body whose speed is heard; taken from the same object when missing (then nothing sounds).
    Ref<Rigidbody> _body;
    /// Speeds, units/s, heard at the lowest (x) and the highest (y) pitch; the pitch follows the
    /// speed linearly between them and stays at its end outside.
    glm::vec2 _speedRange{0.0f, 90.0f};
    /// Pitch (playback speed, 0..3) at the lowest and at the highest speed.
    glm::vec2 _pitchRange{0.7f, 1.8f};
    /// Volume (0..1) at the lowest and at the highest speed.
    glm::vec2 _volumeRange{0.5f, 0.7f};
    /// Rate at which pitch and volume ease toward the speed's, per second (0 or more; 0 freezes them).
    float _easeRate = 6.0f;

    /// The pitch the hum is playing at, eased.
    float Pitch() const { return pitch_; }
    /// The volume the hum is playing at, eased; 0 while silent.
    float Volume() const { return volume_; }

    /// Takes the source and the body when not set.
    void Awake() override;
    /// Pitch and volume ease toward the body's speed; the hum starts with the run and stops once
    /// it has faded out after it.
    void Update() override;
    /// The ride runs: the hum fades in.
    void OnGameRun() override;
    /// Stops the hum, which starts again from silence when switched back on.
    void OnDisable() override;
    /// The hum fades out.
    void OnGamePause() override;
    /// The hum fades out.
    void OnGameFinish() override;

private:
    // Where the speed puts the hum: 0 at _speedRange.x, 1 at _speedRange.y.
    float SpeedFraction() const;

    bool running_ = false;
    bool sounding_ = false;
    float pitch_ = 0.0f;
    float volume_ = 0.0f;
};

} // namespace vesk
