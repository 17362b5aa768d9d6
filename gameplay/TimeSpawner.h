#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"

namespace vesk {

/// Copies `prefab` at its own position and rotation (at the scene's root) in its first frame and
/// then again after random delays.
class TimeSpawner : public SmartScript {
public:
    /// The template copied; when missing nothing is spawned (reported once).
    Ref<Transform> prefab;
    /// Range of seconds between two spawns; each delay is drawn with VeskMath::RandomFloat.
    glm::vec2 _delayBetweenSpawns{0.0f};
    /// Game time after which the next copy is made, seconds.
    float _timeOfNextSpawn = 0.0f;

    void Update() override;

private:
    bool missingReported_ = false;
};

} // namespace vesk
