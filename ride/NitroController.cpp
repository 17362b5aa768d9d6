#include "ride/NitroController.h"

#include <algorithm>
#include <charconv>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "interface/FlyingUISpawner.h"
#include "platform/animator/Animator.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GameProgressionDatabase.h"
#include "ride/Player.h"
#include "utilities/GameplaySugar.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace {

const int kAddParameter = Animator::StringToHash("Add");
const int kUseParameter = Animator::StringToHash("Use");

} // namespace

void NitroController::Start() {
    Player* player = _player.Get();
    if (!player) {
        Log::Error("NitroController on \"" + Name() + "\": _player is not set; air time and nitro are not shown");
    } else {
        Ref<NitroController> self = this;
        startNitroId_ = player->OnStartNitro.Subscribe([self] {
            if (self) self->OnStartUsingNitro();
        });
        stopNitroId_ = player->OnStopNitro.Subscribe([self] {
            if (self) self->OnStopUsingNitro();
        });
        capacityId_ = player->OnNitroCapacityChange.Subscribe([self] {
            if (self) self->OnNitroCapacityChange();
        });
        // The player raises its first capacity change at its own set-up, which may already have
        // run: size the bar for the tank as it is now.
        ApplyCapacity();
    }
    ShowLabel(false);
}

void NitroController::OnDestroy() {
    Player* player = _player.Get();
    if (!player) return;
    player->OnStartNitro.Unsubscribe(startNitroId_);
    player->OnStopNitro.Unsubscribe(stopNitroId_);
    player->OnNitroCapacityChange.Unsubscribe(capacityId_);
}

void NitroController::Update() {
    const Player* player = _player.Get();
    if (!player) return;
    const float fill = player->nitroValue();
    if (Image* image = _nitroFill.Get()) image->SetFillAmount(fill);
    if (RectTransform* marker = _fxTransform.Get()) {
        glm::vec2 p = marker->AnchoredPosition();
        p.x = _fxPosition * (2.0f * std::clamp(fill, 0.0f, 1.0f) - 1.0f);
        marker->SetAnchoredPosition(p);
    }
}

void NitroController::OnGameFinish() {
    TryReward();
    GetGameObject().SetActive(false);
}

void NitroController::OnStartUsingNitro() {
    SetAnimatorBool(kUseParameter, true);
    if (ParticleSystem* fx = _nosUIFX.Get()) fx->Play();
}

void NitroController::OnStopUsingNitro() {
    SetAnimatorBool(kUseParameter, false);
    if (ParticleSystem* fx = _nosUIFX.Get()) fx->Stop();
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene());
    if (machine && machine->IsGameFinished()) GetGameObject().SetActive(false);
}

void NitroController::OnNitroCapacityChange() {
    ApplyCapacity();
    Transform& t = GetTransform();
    if (_nitroScaleAnim.IsPlaying()) {
        _nitroScaleAnim.Kill();
        t.SetLocalScale(glm::vec3(1.0f));
    }
    _nitroScaleAnim = GetGameObject().GetScene().Services().GetTweens().PunchScale(t, kBarPunch, kBarPunchDuration,
                                                                                   kBarPunchVibrato, kBarPunchElasticity);
}

void NitroController::ApplyCapacity() {
    const Player* player = _player.Get();
    if (!player) return;
    const float c = std::clamp(player->nitroCapacity(), 0.0f, 1.0f);
    _fxPosition = _fxMinMaxPosition.x + c * (_fxMinMaxPosition.y - _fxMinMaxPosition.x);
    if (RectTransform* bar = _nitroBar.Get())
        bar->SetSize({_minMaxNitroSize.x + c * (_minMaxNitroSize.y - _minMaxNitroSize.x), bar->Size().y});
}

void NitroController::StartCounting() {
    if (_countingRoutine) StopCounting();
    // Switched off (after the finish) it counts no more: the player may still fly.
    if (!IsActiveAndEnabled()) return;
    _isCounting = true;
    _countingRoutine = StartCoroutine(CountingRoutine());
}

void NitroController::StopCounting() {
    _jumpTime = 0.0f;
    SetAnimatorBool(kAddParameter, false);
    _isCounting = false;
    ShowLabel(false);
    if (_countingRoutine) StopCoroutine(_countingRoutine);
    _countingRoutine = {};
    TryReward();
}

Routine NitroController::CountingRoutine() {
    co_await WaitSeconds{_countingStartDelay};
    _jumpTime = 0.0f;
    SetAnimatorBool(kAddParameter, true);
    ShowLabel(true);
    _airSeconds = 0;
    _airSecondsPaid = false;
    while (_isCounting) {
        const float dt = GetGameObject().GetScene().Services().GetTime().DeltaTime();
        if (Player* player = _player.Get(); player && !player->_isNitroActive)
            player->setNitroValue(player->nitroValue() + dt * kRefillPerSecond);
        _jumpTime += dt;
        _airSeconds = VeskMath::TruncateToInt(_jumpTime);
        WriteLabel();
        co_await NextFrame{};
    }
}

void NitroController::TryReward() {
    const float now = static_cast<float>(GetGameObject().GetScene().Services().GetTime().GameTime());
    // A landing after a hop too short to be counted finds the previous phase's seconds still in
    // _airSeconds: they were paid already.
    if (_airSeconds < 1 || _airSecondsPaid || now - _timeOfLastRewardedLanding < kRewardSpacing) return;
    _airSecondsPaid = true;
    if (ParticleSystem* fx = _coinFX.Get()) fx->Play();
    _timeOfLastRewardedLanding = now;
    const int seconds = _airSeconds;
    paidAirSeconds_ += seconds;
    ShowRewardPopup(seconds);

    // The amount is fixed now: a count starting before the delayed calls fire must neither be
    // paid early nor shrink this payment.
    const Text* label = _labelObject.Get();
    const glm::vec3 from = label ? label->GetTransform().Position() : GetTransform().Position();
    const int icons = static_cast<int>(VeskMath::Round(_coinsCountPerSecond * static_cast<float>(seconds)));
    const glm::vec2 amplitude = _coinsAmplitude;
    // Real-time delayed calls, so that they still fire after the controller is switched off.
    // The calls find the spawner and the database in the scene loaded when they fire.
    const SceneServices& services = GetGameObject().GetScene().Services();
    GameplaySugar::AfterCall(services, _moneyRewardDelay, [&services, from, icons, amplitude, seconds] {
        if (FlyingUISpawner* spawner = CommonGameplayFacade::_flyingSpawner(services.GetScenes().ActiveScene()))
            spawner->SpawnBunchSmart(from, icons, amplitude, [] {});
        GameplaySugar::AfterCall(services, kMoneyCreditDelay, [&services, seconds] {
            if (GameProgressionDatabase* db = CommonGameplayFacade::_db(services.GetScenes().ActiveScene()))
                db->Money.SetValue(db->Money.Value() + static_cast<float>(seconds));
        });
    });
}

void NitroController::ShowRewardPopup(int seconds) {
    Text* popup = _rewardPopup.Get();
    if (!popup) return;
    // Appended: "+" + text makes g++ 12 warn falsely (-Wrestrict).
    popup->text = std::string(1, '+').append(std::to_string(seconds));
    // Off and on again, with its tweens gone, so that its show animation starts over.
    GameObject& object = popup->GetGameObject();
    object.SetActive(false);
    GetGameObject().GetScene().Services().GetTweens().KillByTarget(&object.GetTransform());
    object.SetActive(true);
}

void NitroController::SetAnimatorBool(int id, bool value) {
    if (Animator* animator = _nosAnimator.Get()) animator->SetBool(id, value);
}

void NitroController::ShowLabel(bool shown) {
    if (Text* label = _labelObject.Get()) label->SetEnabled(shown);
}

void NitroController::WriteLabel() {
    Text* label = _labelObject.Get();
    if (!label) return;
    const float score =
        VeskMath::Round(airTextLabelFactor * (2.0f * _jumpTime - static_cast<float>(_airSeconds)));
    // Written in place: the label changes every counted frame and must not allocate once warm.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(score)).ptr;
    label->text.assign(_preText).append(digits, end);
}

} // namespace vesk
