#pragma once

#include <vector>

#include "core/SmartScript.h"

namespace vesk {

class MeshRenderer;

/// Paints a rival with a random one of GameplaySettings.enemyMaterials before its first frame:
/// the main renderer and every other part that wears the same paint (fairing, suit, helmet).
class RandomEnemyMaterial : public SmartScript {
public:
    /// The renderer painted; required.
    Ref<MeshRenderer> _renderer;
    /// Further renderers given the same paint; entries may be empty.
    std::vector<Ref<MeshRenderer>> _alsoPainted;

    /// Picks the paint; reports a missing renderer or an empty list and keeps the paint then.
    void Start() override;
};

} // namespace vesk
