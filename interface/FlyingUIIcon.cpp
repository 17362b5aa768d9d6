/*
 * Pops the icon from the scale recorded in Awake, with one punch running at a time.
 */
#include "interface/FlyingUIIcon.h"

#include "animation/TweenSugar.h"

namespace vesk {

void FlyingUIIcon::Awake() { _originalScale = GetTransform().LocalScale(); }

void FlyingUIIcon::Punch() {
    if (_punch.IsActive()) {
        _punch.Pause();
        _punch.Kill();
    }
    // A punch cut short can leave a partial scale, which the next would otherwise build on.
    GetTransform().SetLocalScale(_originalScale);
    _punch = TweenSugar::PunchUI(GetTransform());
}

} // namespace vesk
