#pragma once

#include "core/SmartScript.h"
#include "gameplay/PoolType.h"
#include "platform/routine/Routine.h"

namespace vesk {

/// A confetti fountain: from its first frame, spawns one pooled effect every `_spawnDelay`
/// seconds at a random point of a box around itself, for as long as it stays switched on.
/// Switched off it stops for good: switching it on again does not resume it.
class FastConfettiMaker : public SmartScript {
public:
    /// The pooled confetti effect spawned; when missing nothing is spawned (reported once).
    Ref<PoolType> vfx;
    /// Seconds of game time between two spawns, 0..3600 (0: one per frame).
    float _spawnDelay = 0.1f;
    /// Half the side of the box around the object the effects appear in, metres, 0 or more.
    float _spawnRange = 1.0f;

    /// Starts the fountain.
    void Start() override;
    /// Ends the fountain for good.
    void OnDisable() override;

private:
    Routine Spawning();

    bool stopped_ = false;
};

} // namespace vesk
