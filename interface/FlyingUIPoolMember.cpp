/*
 * Tracks one flight at a time: OnStartMove stores the tweens and the money due, and Fly waits out
 * the duration, pops the icon and calls Credit. The money waits in pendingCredit_ until arrival or
 * until a new flight interrupts.
 */
#include "interface/FlyingUIPoolMember.h"

#include "core/CommonGameplayFacade.h"
#include "interface/FlyingUIIcon.h"
#include "interface/FlyingUISpawnSettings.h"
#include "platform/log/Log.h"
#include "progression/GameProgressionDatabase.h"

namespace vesk {

void FlyingUIPoolMember::OnStartMove(Tween scale, Tween move, float duration, FlyingUIIcon* coinIcon,
                                     const FlyingUISpawnSettings& settings) {
    if (_isMoving) {
        Log::Warning("You should increase number of ui coins in pool");
        // The old timer must stop first, or it would later end the new flight early.
        StopCoroutine(_flyRoutine);
        _scale.Pause();
        _scale.Kill();
        _move.Pause();
        _move.Kill();
        // Pays the old flight's money before pendingCredit_ is overwritten below.
        Credit();
    }
    _scale = scale;
    _move = move;
    pendingCredit_ = settings.needMoneyChange ? settings.moneyAddPerEach : 0;
    _flyRoutine = StartCoroutine(Fly(duration, Ref<FlyingUIIcon>(coinIcon)));
}

Routine FlyingUIPoolMember::Fly(float duration, Ref<FlyingUIIcon> coinIcon) {
    _isMoving = true;
    co_await WaitSeconds{duration};
    _isMoving = false;
    if (FlyingUIIcon* icon = coinIcon.Get()) icon->Punch();
    Credit();
}

void FlyingUIPoolMember::Credit() {
    const int credit = pendingCredit_;
    // Cleared before paying, so each flight's amount is credited at most once.
    pendingCredit_ = 0;
    if (credit == 0) return;
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db(GetGameObject().GetScene()))
        db->Money.SetValue(db->Money.Value() + credit);
}

} // namespace vesk
