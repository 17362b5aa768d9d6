/*
 * Returns a member to its pool after a delay through a coroutine, which ends without effect if the
 * pool is gone by then.
 */
#include "gameplay/PoolMember.h"

#include "gameplay/Pool.h"

namespace vesk {

void PoolMember::HideAfter(Pool& pool, float delay) {
    if (_isHiding) StopCoroutine(_hideRoutine);
    _hideRoutine = StartCoroutine(HideRoutine(Ref<Pool>(&pool), delay));
}

Routine PoolMember::HideRoutine(Ref<Pool> pool, float delay) {
    _isHiding = true;
    co_await WaitSeconds{delay};
    _isHiding = false;
    if (Pool* p = pool.Get()) p->HideEffect(*this);
}

} // namespace vesk
