#pragma once

#include <cstdint>

#include "core/SmartScript.h"
#include "platform/routine/Routine.h"

namespace vesk {

class Pool;

/// Carried by every pooled object. It owns the member's return timer; it learns that it was handed
/// out or taken back only through the activation and deactivation of its object.
class PoolMember : public SmartScript {
public:
    /// The pending return timer, if any; it stops with the object's switch-off.
    RoutineHandle _hideRoutine;
    /// Set from the moment a return timer starts until it fires.
    bool _isHiding = false;

    /// Cancels a running return timer and starts one that returns this member to `pool` after
    /// `delay` seconds of scaled game time.
    void HideAfter(Pool& pool, float delay);

    /// The member is in its pool's idle queue.
    bool IsIdle() const { return idle_; }
    /// Counts the hand-outs of this member, so that code holding one can tell whether it is still
    /// the current one (a member that came back and went out again counts anew).
    uint32_t HandOutCount() const { return handOuts_; }

private:
    friend class Pool;
    Routine HideRoutine(Ref<Pool> pool, float delay);

    bool idle_ = false;
    uint32_t handOuts_ = 0;
};

} // namespace vesk
