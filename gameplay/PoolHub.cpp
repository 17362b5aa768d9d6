/*
 * Keeps one pool per type and routes each spawn to it. Awake fills the map from the listed types
 * first and then from the hand-placed pools, while Spawn adds a pool for a type the map does not
 * hold yet. Init runs on a pool before it enters the map.
 */
#include "gameplay/PoolHub.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace vesk {

void PoolHub::Awake() {
    for (const Ref<PoolType>& type : _poolTypes)
        if (type) CreatePool(*type);
    // A faulty manual pool is reported and skipped so that the pools after it still work.
    for (size_t i = 0; i < _manualSetupPools.size(); ++i) {
        Pool* pool = _manualSetupPools[i].Get();
        const std::string where = "PoolHub on '" + Name() + "': manual pool " + std::to_string(i);
        if (!pool) {
            Log::Error(where + " is missing; it is skipped");
            continue;
        }
        if (!pool->Type()) {
            Log::Error(where + " ('" + pool->Name() + "') has no pool type; it is skipped");
            continue;
        }
        // The listed types came first, so a hand-placed pool also loses to one the hub has just
        // made for the same type.
        if (_pools.contains(pool->Type())) {
            Log::Error(where + " ('" + pool->Name() + "') has the type " + pool->Type()->Path() +
                       " of an earlier pool; it is skipped");
            continue;
        }
        pool->Init();
        _pools.emplace(pool->Type(), Ref<Pool>(pool));
    }
}

GameObject* PoolHub::Spawn(PoolType* type, const glm::vec3& position) {
    if (!type) {
        Log::Error("PoolHub on '" + Name() + "': asked to spawn without a pool type; nothing is spawned");
        return nullptr;
    }
    // After this block the map holds the type, which at() below relies on.
    if (!_pools.contains(type)) {
        _poolTypes.emplace_back(type);
        CreatePool(*type);
    }
    return _pools.at(type)->Spawn(position);
}

void PoolHub::CreatePool(PoolType& type) {
    // A type listed twice still gets a single pool.
    if (_pools.contains(&type)) return;
    GameObject& go = GetGameObject().GetScene().CreateObject(type.poolName);
    go.GetTransform().SetPosition(glm::vec3(0.0f));
    // Parenting keeps the world position, so the pool sits at the world origin wherever the hub
    // stands.
    go.GetTransform().SetParent(&GetTransform(), true);
    Pool* pool = go.AddComponent<Pool>();
    pool->Init(&type);
    _pools.emplace(&type, Ref<Pool>(pool));
}

Pool* PoolHub::PoolOf(const PoolType* type) const {
    auto it = _pools.find(type);
    return it == _pools.end() ? nullptr : it->second.Get();
}

} // namespace vesk
