#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace vesk {

class GameObject;

/// Per-scene context for level editing: points at the level's finish line so that tools can
/// jump to it. Nothing reads it while the game runs.
class SceneContext : public Component {
public:
    /// The object carrying the level's Finish; may be missing.
    Ref<GameObject> finish;
};

} // namespace vesk
