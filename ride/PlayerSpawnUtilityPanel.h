#pragma once

#include "core/SmartScript.h"
#include "platform/base/Object.h"

namespace vesk {

class Transform;

/// A level-editing aid: choosing a spawn point moves the scene's player onto it, so that a level
/// can be tried from any stretch of the track.
class PlayerSpawnUtilityPanel : public SmartScript {
public:
    /// The spawn point chosen last; may be missing (then nothing moves).
    Ref<Transform> _currentSpawn;

    /// Sets _currentSpawn, as an editing tool does, and moves the player there when it is set.
    void SetCurrentSpawn(Transform* spawn);
    /// Moves the player (found by type) to _currentSpawn's position; does nothing without either.
    void MovePlayerToSpawn();
};

} // namespace vesk
