#include "cameras/GameplayCameraShaker.h"

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "platform/log/Log.h"

namespace vesk {

void GameplayCameraShaker::OnEnable() {
    _gsm = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene());
    if (!_gsm) {
        Log::Error("GameplayCameraShaker on '" + Name() + "' found no GameStateMachine; it shakes at no state");
        return;
    }
    // Through a handle: a destroyed shaker is skipped; the profile is read when the state comes.
    const Ref<GameplayCameraShaker> self(this);
    _gsm->On<WinState>([self] {
        if (GameplayCameraShaker* shaker = self.Get()) shaker->Shake(shaker->_winShake.Get());
    }, &GetGameObject());
    _gsm->On<LoseState>([self] {
        if (GameplayCameraShaker* shaker = self.Get()) shaker->Shake(shaker->_loseShake.Get());
    }, &GetGameObject());
}

} // namespace vesk
