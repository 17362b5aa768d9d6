#pragma once

#include "platform/scene/Component.h"

namespace vesk {

/// Per-scene context for the editor; nothing reads it while the game runs.
class SceneContext : public Component {};

} // namespace vesk
