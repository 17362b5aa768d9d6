#pragma once

#include "gameplay/TransformHook.h"

namespace vesk {

/// A transform hook whose target is the scene's player, set before the first frame.
class PlayerHook : public TransformHook {
public:
    /// Runs the hook's set-up, then hooks onto the player; without one it logs an error.
    void Start() override;
};

} // namespace vesk
