/*
 * Turns player events and landings into one-shot sounds. Start subscribes to the player and its
 * picker, Update measures time in the air, and OnDestroy unsubscribes using the stored ids. All
 * sounds go through Play, which stays silent until OnGameRun has set the started flag.
 */
#include "cameras/RideSounds.h"

#include "gameplay/CollectablesPicker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "ride/Player.h"

namespace vesk {

void RideSounds::Start() {
    if (!_player) _player = Get<Player>();
    Player* player = _player.Get();
    if (!player) return;
    Ref<RideSounds> self = this;
    startNitroId_ = player->OnStartNitro.Subscribe([self] {
        // The lit flag is set even before the run, so nitro lit early stays silent until it stops
        // and is lit again.
        if (!self || self->nitroLit_) return;
        self->nitroLit_ = true;
        self->Play(self->_nitro.Get());
    });
    stopNitroId_ = player->OnStopNitro.Subscribe([self] {
        if (self) self->nitroLit_ = false;
    });
    gateId_ = player->OnSpeedGate.Subscribe([self](int value) {
        if (self) self->Play(value < 0 ? self->_badGate.Get() : self->_goodGate.Get());
    });
    picker_ = player->GetComponent<CollectablesPicker>();
    if (CollectablesPicker* picker = picker_.Get())
        pickId_ = picker->Picked.Subscribe([self](GameObject&) {
            if (self) self->Play(self->_pickup.Get());
        });
    // Starts from the player's present state, so nitro already burning or a vehicle already
    // airborne is not taken for a change.
    nitroLit_ = player->_isNitroActive;
    wasGrounded_ = player->isGrounded();
}

void RideSounds::Update() {
    const Player* player = _player.Get();
    const Time* clock = GetGameObject().GetScene().Services().time;
    if (!player || !clock) return;
    const bool grounded = player->isGrounded();
    if (!grounded) airTime_ += clock->DeltaTime();
    if (grounded && !wasGrounded_) {
        // With the minimum at 0.35, a 0.5 second flight thumps and a 0.2 second hop does not;
        // either way the air time is reset.
        if (started_ && airTime_ >= _minAirTime) {
            ++landings_;
            Play(_landing.Get());
        }
        airTime_ = 0.0f;
    }
    wasGrounded_ = grounded;
}

void RideSounds::OnDestroy() {
    if (Player* player = _player.Get()) {
        player->OnStartNitro.Unsubscribe(startNitroId_);
        player->OnStopNitro.Unsubscribe(stopNitroId_);
        player->OnSpeedGate.Unsubscribe(gateId_);
    }
    if (CollectablesPicker* picker = picker_.Get()) picker->Picked.Unsubscribe(pickId_);
}

void RideSounds::OnGameRun() { started_ = true; }

void RideSounds::OnGameWin() { Play(_win.Get()); }

void RideSounds::Play(SoundPresetPlayer* sound) const {
    if (started_ && sound) sound->Play();
}

} // namespace vesk
