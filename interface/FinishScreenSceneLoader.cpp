/*
 * Turns a click or release into a single scene reload. OnClick guards the request with Was and
 * calls LoadScene, where the two derived classes differ only in how they find the loader they pass
 * to Reload.
 */
#include "interface/FinishScreenSceneLoader.h"

#include "core/CommonGameplayFacade.h"
#include "core/LazySugar.h"
#include "interface/ClaimRewardOnClick.h"
#include "platform/log/Log.h"
#include "progression/SceneLoader.h"
#include "utilities/VeskInput.h"

namespace vesk {

namespace {

void Reload(SceneLoader* loader, const FinishScreenSceneLoader& control) {
    if (!loader) {
        Log::Error(control.TypeLabel() + " on \"" + control.Name() + "\": the scene has no SceneLoader; nothing is loaded");
        return;
    }
    loader->ReloadCurrentScene();
}

} // namespace

void FinishScreenSceneLoader::Update() {
    if (!_isButton && VeskInput::IsMouseReleased(GetGameObject().GetScene())) OnClick();
}

void FinishScreenSceneLoader::OnClick() {
    if (Was) return;
    Was = true;
    const ClaimRewardOnClick* claim = Find<ClaimRewardOnClick>();
    // The press that claims is followed by its own release, which arrives here. That one clears
    // Was again and sets _isClaimClickMissed, so the next release passes this test and loads.
    if (claim && claim->IsClaimed && !_isClaimClickMissed) {
        Was = false;
        _isClaimClickMissed = true;
        return;
    }
    LoadScene();
}

void GoNextLevelOnClick::LoadScene() { Reload(CommonGameplayFacade::_sceneLoader(GetGameObject().GetScene()), *this); }

void ReloadCurrentLevelOnClick::LoadScene() { Reload(LazySugar::FindLazy<SceneLoader>(GetGameObject().GetScene()), *this); }

} // namespace vesk
