/*
 * Lends out copies of a pool type's prefab and takes them back for reuse. The queue holds only
 * idle members: Spawn removes one, places it, switches it on and arranges its return through
 * HideAfter, and HideEffect switches it off and queues it again. When no idle member is left,
 * Spawn makes another, so the pool can grow past its starting size.
 */
#include "gameplay/Pool.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

// A null type keeps the one already set.
void Pool::Init(PoolType* type) {
    if (type) _poolType = Ref<PoolType>(type);
    FillPoolWithEmpties();
}

void Pool::FillPoolWithEmpties() {
    // The size is read again before each step, as a member's set-up may look at the type.
    for (int i = 0; CheckType() && i < _poolType->size; ++i)
        if (!SpawnPoolMember()) return;
}

bool Pool::CheckType() {
    const PoolType* type = _poolType.Get();
    const char* fault = !type                     ? "has no pool type"
                        : !type->prefab           ? "has a pool type without a prefab"
                        : type->size < 0          ? "has a pool type with a negative size"
                        : type->lifetime <= 0     ? "has a pool type whose lifetime is not above 0"
                                                  : nullptr;
    // The type is checked on every use, but a fault is logged only once per pool.
    if (!fault) return true;
    if (!badTypeReported_)
        Log::Error("Pool on '" + Name() + "' " + fault +
                   (type && !type->Path().empty() ? " (" + type->Path() + ")" : std::string()) + "; it hands out nothing");
    badTypeReported_ = true;
    return false;
}

bool Pool::SpawnPoolMember() {
    if (!CheckType()) return false;
    Transform& self = GetTransform();
    GameObject& copy = GetGameObject().GetScene().Instantiate(_poolType->prefab->GetGameObject(), self.Position(),
                                                              glm::quat(1, 0, 0, 0), &self);
    copy.SetActive(false);
    PoolMember* member = copy.GetComponent<PoolMember>();
    // The idle flag and membership of the queue change together, here and in both methods below.
    member->idle_ = true;
    _instances.emplace_back(member);
    return true;
}

GameObject* Pool::Spawn(const glm::vec3& position) {
    // Members destroyed with their objects (a scene change under way) are dropped from the queue.
    while (!_instances.empty() && !_instances.front()) _instances.pop_front();
    // A new member goes into the queue first, so the code below takes it out like any other.
    if (_instances.empty() && !SpawnPoolMember()) return nullptr;
    if (!CheckType()) return nullptr;
    PoolMember& member = *_instances.front();
    _instances.pop_front();
    member.idle_ = false;
    ++member.handOuts_;
    // Tweens left from the member's last hand-out would fight the new placement.
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
    tweens.KillByTarget(&member);
    tweens.KillByTarget(&member.GetTransform());
    GameObject& go = member.GetGameObject();
    go.GetTransform().SetPosition(position);
    // Switched on only after the move, so that anything run by the activation finds the object at
    // its new position.
    go.SetActive(true);
    member.HideAfter(*this, static_cast<float>(_poolType->lifetime));
    return &go;
}

void Pool::HideEffect(PoolMember& member) {
    // Queuing a member twice would let two later Spawn calls hand out the same object.
    if (member.idle_) {
        Log::Warning("Pool on '" + Name() + "': member '" + member.Name() +
                     "' was returned while already idle; the second return is ignored");
        return;
    }
    member.GetGameObject().SetActive(false);
    member.idle_ = true;
    _instances.emplace_back(&member);
}

} // namespace vesk
