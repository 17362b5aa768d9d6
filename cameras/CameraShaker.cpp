/*
 * Runs a shake in stages: Shake stores the profile and starts a coroutine for the delay,
 * ShakeUsingProfile sets the gains and loads `_shakeTimer`, and Update counts that timer down
 * while lowering the amplitude. The camera is looked up by Shake, not by ShakeUsingProfile.
 */
#include "cameras/CameraShaker.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

void CameraShaker::BindCamera() {
    if (bound_) return;
    bound_ = true;
    _vcam = GetComponent<VirtualCamera>();
    if (!_vcam)
        Log::Error(TypeLabel() + " on '" + Name() + "' needs a VirtualCamera on the same object; it shakes nothing");
}

void CameraShaker::Shake(ShakeProfile* profile) {
    BindCamera();
    if (!profile) return;
    _shakeProfile = profile;
    StartCoroutine(ShakeAfter(profile->delay));
}

Routine CameraShaker::ShakeAfter(float seconds) {
    if (seconds > 0.0f) co_await WaitSeconds{seconds};
    ShakeUsingProfile();
}

void CameraShaker::ShakeUsingProfile() {
    const ShakeProfile* profile = _shakeProfile.Get();
    if (!profile || !_vcam) return;
    // A profile without fade time would otherwise leave its amplitude on for good.
    _vcam->noise.amplitudeGain = profile->time > 0.0f ? profile->intensity : 0.0f;
    _vcam->noise.frequencyGain = profile->frequency;
    _shakeTimer = profile->time;
}

void CameraShaker::Update() {
    if (_shakeTimer <= 0.0f) return;
    const Time* time = GetGameObject().GetScene().Services().time;
    if (!time) return;
    _shakeTimer -= time->DeltaTime();
    const ShakeProfile* profile = _shakeProfile.Get();
    if (!profile || !_vcam) {
        _shakeTimer = 0.0f;
        return;
    }
    // With a profile time of 2 and 0.5 s left, the fade is 0.75 and a quarter of the intensity
    // remains. The last step usually takes the timer below 0; the clamp then holds the fade at 1,
    // so the amplitude ends at exactly 0.
    const float fade = std::clamp(1.0f - _shakeTimer / profile->time, 0.0f, 1.0f);
    _vcam->noise.amplitudeGain = profile->intensity * (1.0f - fade);
}

} // namespace vesk
