#pragma once

#include <vector>

#include "core/SmartScript.h"
#include "gameplay/ISpawner.h"

namespace vesk {

/// Base of the spawners that copy one of their templates, drawn at random, to their own position
/// (world rotation none) as a child of the spawner.
class TemplateSpawner : public SmartScript, public ISpawner {
public:
    /// The templates drawn from (prefabs or scene objects); entries may be empty.
    std::vector<Ref<GameObject>> _prefabs;

    /// Copies a random entry of `_prefabs` (EnumerableSugar::GetRandomElement). Raises Error for
    /// an empty list or when the drawn entry is gone.
    GameObject* Spawn() override;
};

} // namespace vesk
