#pragma once

#include <deque>

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "gameplay/PoolMember.h"
#include "gameplay/PoolType.h"

namespace vesk {

class GameObject;

/// A queue of idle copies of one PoolType's template, kept inactive as children of the pool's own
/// object. Spawn hands out the one idle longest (growing by one member when none is idle); a member
/// comes back after the type's lifetime or through HideEffect. Members are never destroyed here.
class Pool : public SmartScript {
public:
    /// Set only for a pool placed by hand in a scene ("Leave it empty if it is not manual setup
    /// pool, like for UI"); PoolHub gives the pools it makes their type at Init.
    Ref<PoolType> _poolType;
    /// The idle members, first in, first out.
    std::deque<Ref<PoolMember>> _instances;

    /// The current type; may be missing.
    PoolType* Type() const { return _poolType.Get(); }

    /// Takes `type` when given (a missing one keeps the editor-set type), then fills the pool.
    void Init(PoolType* type = nullptr);
    /// Makes the type's `size` members.
    void FillPoolWithEmpties();
    /// Copies the template at the pool's position as an inactive child and queues it; false when
    /// the type or its template is missing (reported once).
    bool SpawnPoolMember();
    /// Hands out the member idle longest at `position` (world space), switched on, returning by
    /// itself after the type's lifetime. Returns its object; nullptr only when the pool has no
    /// usable type (reported once).
    GameObject* Spawn(const glm::vec3& position);
    /// Switches the member off and queues it again. The one way back into the pool; a member that
    /// is already idle is left alone (reported), so it can never be handed out twice at once.
    void HideEffect(PoolMember& member);

private:
    bool CheckType();

    bool badTypeReported_ = false;
};

} // namespace vesk
