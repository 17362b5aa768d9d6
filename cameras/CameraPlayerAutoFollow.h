#pragma once

#include "platform/scene/Component.h"

namespace vesk {

/// Binds the virtual camera on its object to the scene's player before the first frame: as its
/// follow target, its look-at target, or both.
class CameraPlayerAutoFollow : public Component {
public:
    /// The camera follows the player's transform.
    bool _follow = true;
    /// The camera turns to the player's transform.
    bool _lookAt = false;

    /// Binds the targets; a missing camera or player is reported and nothing changes.
    void Start() override;
};

} // namespace vesk
