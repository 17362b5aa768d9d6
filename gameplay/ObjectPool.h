#pragma once

#include <deque>
#include <optional>

#include "core/SmartScript.h"
#include "gameplay/ISpawner.h"

namespace vesk {

/// A fixed ring of copies of one template: each Spawn switches on the copy used longest ago (even
/// if it is still in play) and moves it to the back. Never grows.
class ObjectPool : public SmartScript, public ISpawner {
public:
    /// The template copied; Init sets it. When set in the editor with `_size`, the ring is made at Start.
    Ref<GameObject> _prefab;
    /// Copies in the ring; above 0, at most PoolType::kMaxSize in a file.
    int _size = 0;
    /// The ring, oldest first; absent until the first Init.
    std::optional<std::deque<Ref<GameObject>>> _reservedObjects;

    /// Stores the template and size, destroys the copies of an earlier Init, and makes `size`
    /// inactive copies under this object at the template's position.
    void Init(GameObject* prefab, int size);
    /// Switches on the head copy (stopping its rigid body), moves it to the back and returns it.
    /// Raises Error "Object pool isn't initialized!" before Init or without a template, and an
    /// Error naming the pool when its ring is empty.
    GameObject* Spawn() override;

    void Start() override;
};

} // namespace vesk
