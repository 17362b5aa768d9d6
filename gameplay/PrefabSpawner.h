#pragma once

#include "gameplay/TemplateSpawner.h"

namespace vesk {

/// A spawner whose templates (`_prefabs`, usually prefab assets) are set in the scene.
class PrefabSpawner : public TemplateSpawner {};

} // namespace vesk
