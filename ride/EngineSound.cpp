/*
 * Game state callbacks only flip a running flag; Update turns it and the body's speed into target
 * pitch and volume, then eases the audible values toward them. A second flag tracks whether the
 * source is playing, so playback begins and ends once per fade.
 */
#include "ride/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

void EngineSound::Awake() {
    if (!_source) _source = Get<AudioSource>();
    if (!_body) _body = Get<Rigidbody>();
}

float EngineSound::SpeedFraction() const {
    const Rigidbody* body = _body.Get();
    if (!body) return 0.0f;
    const float span = _speedRange.y - _speedRange.x;
    // Equal ends would divide by zero; the lowest pitch and volume are used instead.
    if (span == 0.0f) return 0.0f;
    // With the default range, a speed of 45 gives 0.5, hence a target pitch of 1.25.
    return std::clamp((glm::length(body->Velocity()) - _speedRange.x) / span, 0.0f, 1.0f);
}

void EngineSound::Update() {
    AudioSource* source = _source.Get();
    const Time* clock = GetGameObject().GetScene().Services().time;
    if (!source || !clock) return;
    const float speed = SpeedFraction();
    const float pitch = _pitchRange.x + (_pitchRange.y - _pitchRange.x) * speed;
    const float volume = running_ && _body ? _volumeRange.x + (_volumeRange.y - _volumeRange.x) * speed : 0.0f;
    if (!sounding_) {
        pitch_ = pitch;
        if (volume <= 0.0f) return;
        // From silence the hum starts at the speed's pitch and fades in from nothing, without a click.
        volume_ = 0.0f;
        source->loop = true;
        source->pitch = pitch_;
        source->volume = volume_;
        source->Play();
        sounding_ = true;
    }
    // Real time, so that the hum still fades out while the game is paused or slowed down.
    const float ease = 1.0f - std::exp(-std::max(_easeRate, 0.0f) * clock->UnscaledDeltaTime());
    // The exponential step makes easing independent of frame rate: at rate 6 and 0.1 s it covers
    // about 45 percent of the gap.
    pitch_ += (pitch - pitch_) * ease;
    volume_ += (volume - volume_) * ease;
    // Easing only approaches zero, so a threshold is needed to end the fade.
    if (volume <= 0.0f && volume_ < kSilentVolume) {
        volume_ = 0.0f;
        source->Stop();
        sounding_ = false;
        return;
    }
    source->pitch = pitch_;
    source->volume = volume_;
}

void EngineSound::OnDisable() {
    GameStateMachineUser::OnDisable();
    if (AudioSource* source = _source.Get()) source->Stop();
    // Makes the next Update restart the source from zero volume.
    sounding_ = false;
}

void EngineSound::OnGameRun() { running_ = true; }

void EngineSound::OnGamePause() { running_ = false; }

void EngineSound::OnGameFinish() { running_ = false; }

} // namespace vesk
