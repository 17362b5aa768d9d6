#pragma once

#include "core/SmartScript.h"

namespace vesk {

class MeshRenderer;

/// Paints a rival with a random one of GameplaySettings.enemyMaterials before its first frame.
class RandomEnemyMaterial : public SmartScript {
public:
    /// The renderer painted; required.
    Ref<MeshRenderer> _renderer;

    /// Picks the paint; reports a missing renderer or an empty list and keeps the paint then.
    void Start() override;
};

} // namespace vesk
