#pragma once

#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "core/ILazy.h"
#include "core/SmartScript.h"
#include "gameplay/Pool.h"

namespace vesk {

/// The scene's pools, one per PoolType: pools placed by hand are filled when the hub wakes, the
/// others are made and filled the first time their type is spawned. Found through LazySugar::FindLazy.
class PoolHub : public SmartScript, public ILazy {
public:
    /// Pools placed by hand, each carrying its own type; filled and registered when the hub wakes.
    std::vector<Ref<Pool>> _manualSetupPools;
    /// The types the hub has pools for, in the order first met (not set in the editor).
    std::vector<Ref<PoolType>> _poolTypes;
    /// The pool of each type.
    std::unordered_map<const PoolType*, Ref<Pool>> _pools;

    /// A member of `type` at `position` (world space), making the type's pool on first use.
    /// nullptr when `type` is missing or unusable (reported).
    GameObject* Spawn(PoolType* type, const glm::vec3& position);
    /// Makes and fills a pool object named after the type's poolName under the hub, unless the type
    /// already has one.
    void CreatePool(PoolType& type);
    /// The pool of `type`, or nullptr when it has none yet.
    Pool* PoolOf(const PoolType* type) const;

    void Awake() override;
};

} // namespace vesk
