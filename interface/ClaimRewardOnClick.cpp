#include "interface/ClaimRewardOnClick.h"

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "interface/FlyingUISpawner.h"
#include "interface/NumberText.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/GraphicTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "progression/SceneLoader.h"
#include "utilities/VeskInput.h"

namespace vesk {

namespace {

// The reward as the labels show it: "+150", "+62.5".
// (Appending rather than "+" + text keeps g++ 12 from a false -Wrestrict warning.)
std::string RewardText(float reward) {
    std::string text(1, '+');
    text += NumberText::General(reward);
    return text;
}

void SwitchOn(const Ref<GameObject>& object) {
    if (GameObject* o = object.Get()) o->SetActive(true);
}

// A task, not a routine of the claim: the reload must follow even when the window is switched off.
Routine LeaveAfter(float seconds, Ref<ClaimRewardOnClick> claim) {
    co_await WaitSeconds{seconds};
    if (claim) claim->LoadNextLevel();
}

// The popup's credit and reload. A claim destroyed meanwhile means its scene is gone, so each
// step checks the handle.
Routine PopupSequence(Ref<ClaimRewardOnClick> claim) {
    co_await WaitSeconds{ClaimRewardOnClick::kPopupCreditDelay};
    if (!claim) co_return;
    claim->ApplyRewardIfNeeded();
    co_await WaitSeconds{ClaimRewardOnClick::kPopupLeaveDelay};
    if (claim) claim->LoadNextLevel();
}

} // namespace

void ClaimRewardOnClick::Start() { SubscribeCredit(); }

void ClaimRewardOnClick::Update() {
    if (!_isButton && VeskInput::IsMousePressed(GetGameObject().GetScene())) Claim();
}

void ClaimRewardOnClick::OnClick() {
    if (_isButton) Claim();
}

void ClaimRewardOnClick::SubscribeCredit() {
    if (subscribed_) return;
    GameStateMachine* machine = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene());
    if (!machine) {
        Log::Error("ClaimRewardOnClick on \"" + Name() +
                   "\": the scene has no GameStateMachine; leaving the scene does not credit the reward");
        return;
    }
    subscribed_ = true;
    // Subscribed without an owner, so switching the window off keeps it; the handle keeps a
    // destroyed claim from being called.
    machine->On<SceneLoading>([self = Ref<ClaimRewardOnClick>(this)] {
        if (ClaimRewardOnClick* claim = self.Get()) claim->ApplyRewardIfNeeded();
    });
}

void ClaimRewardOnClick::Claim() {
    if (IsClaimed) return;
    IsClaimed = true;
    // A claim made before the first frame of the window must still be credited on leaving.
    SubscribeCredit();
    const float reward = Reward();
    if (_isBunchEffect) PlayBunch(reward);
    else PlayPopup(reward);
}

void ClaimRewardOnClick::ApplyRewardIfNeeded() {
    if (IsRewarded) return;
    IsRewarded = true;
    GameProgressionDatabase* db = CommonGameplayFacade::_db(GetGameObject().GetScene());
    if (!db) {
        Log::Error("ClaimRewardOnClick on \"" + Name() + "\": the scene has no GameProgressionDatabase; the reward is lost");
        return;
    }
    db->Money.SetValue(db->Money.Value() + Reward());
}

void ClaimRewardOnClick::LoadNextLevel() {
    SceneLoader* loader = CommonGameplayFacade::_sceneLoader(GetGameObject().GetScene());
    if (!loader) {
        Log::Error("ClaimRewardOnClick: the scene has no SceneLoader; the level is not reloaded");
        return;
    }
    loader->ReloadCurrentScene();
}

float ClaimRewardOnClick::Reward() {
    if (Level* level = CommonGameplayFacade::_level(GetGameObject().GetScene())) return level->Reward();
    if (!reportedNoLevel_) {
        reportedNoLevel_ = true;
        Log::Error("ClaimRewardOnClick on \"" + Name() + "\": the scene has no Level; the reward is 0");
    }
    return 0.0f;
}

void ClaimRewardOnClick::PlayBunch(float reward) {
    if (GameObject* popup = _bunchPopup.Get()) {
        popup->SetActive(true);
        if (Text* label = popup->GetComponentInChildren<Text>()) label->text = RewardText(reward);
    }
    FadeBody(0.0f);
    const Ref<ClaimRewardOnClick> self(this);
    auto credit = [self] {
        ClaimRewardOnClick* claim = self.Get();
        if (!claim) return;
        claim->ApplyRewardIfNeeded();
        RunTask(claim->GetGameObject().GetScene(), LeaveAfter(kBunchLeaveDelay, self));
    };
    FlyingUISpawner* spawner = CommonGameplayFacade::_flyingSpawner(GetGameObject().GetScene());
    if (!spawner) {
        // Without icons there is nothing to wait for; the player still gets the reward and the next level.
        Log::Error("ClaimRewardOnClick on \"" + Name() + "\": the scene has no FlyingUISpawner; no coins fly");
        credit();
        return;
    }
    const GameObject* body = _body.Get();
    spawner->SpawnBunch(body ? body->GetTransform().Position() : glm::vec3(0.0f), credit);
}

void ClaimRewardOnClick::PlayPopup(float reward) {
    SwitchOn(_rewardEffect);
    if (_showBillAnimation) SwitchOn(_rawImage);
    SwitchOn(_popup);
    if (Text* label = _popupLabel.Get()) label->text = RewardText(reward);
    if (!_showClaimAnimation) {
        // The credit then comes from the scene-loading state.
        LoadNextLevel();
        return;
    }
    FadeBody(_claimButtonFadeOut ? kFadeOutDuration : 0.0f);
    if (GameObject* body = _body.Get(); body && _claimButtonFadeOut)
        GetGameObject().GetScene().Services().GetTweens().Scale(body->GetTransform(), kBodyGrowth, kFadeOutDuration)
            .SetRelative();
    RunTask(GetGameObject().GetScene(), PopupSequence(Ref<ClaimRewardOnClick>(this)));
}

void ClaimRewardOnClick::FadeBody(float duration) {
    GameObject* body = _body.Get();
    if (!body) return;
    for (Graphic* g : body->GetComponentsInChildren<Graphic>(true)) {
        if (duration > 0.0f) GraphicTweens::Fade(*g, 0.0f, duration);
        else g->color.a = 0.0f;
    }
}

} // namespace vesk
