#pragma once

#include "gameplay/Lifetimer.h"
#include "platform/routine/Routine.h"

namespace vesk {

class Graphic;

/// A Lifetimer whose interface graphic fades out towards the end of its life. Its object must
/// carry a Graphic.
class FadeoutLifetimer : public Lifetimer {
public:
    /// Seconds of game time after the first frame before the fade starts.
    float startFadeoutTime = 0.5f;

    /// Waits startFadeoutTime, then fades the graphic's alpha to 0 over the rest of the drawn
    /// lifetime. A timer that removes nothing (no lifetime drawn) does not fade. Raises
    /// "Single NOT found vesk::Graphic for <object>!" without a graphic.
    void Start() override;

private:
    Routine FadeLater(Ref<Graphic> graphic);
};

} // namespace vesk
