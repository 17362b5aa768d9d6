#pragma once

#include <ranges>
#include <vector>

#include "core/GameStateMachineUser.h"
#include "core/ILazy.h"
#include "platform/scene/GameObject.h"
#include "ride/Enemy.h"

namespace vesk {

/// The scene's registry of rivals, found with LazySugar::FindLazy. The scene-wide search runs
/// when the service is created, when it is switched on, before its first frame and every frame.
class UnitHasher : public GameStateMachineUser, public ILazy {
public:
    /// Every rival of the last search that still exists and is still switched on, in scene order;
    /// a lazy view, walked afresh on each reading.
    auto Enemies() const {
        return found_ | std::views::transform([](const Ref<Enemy>& e) { return e.Get(); }) |
               std::views::filter([](const Enemy* e) { return e && e->GetGameObject().ActiveInHierarchy(); });
    }
    /// Repeats the scene-wide search; allocates nothing once the lists have grown to the rival count.
    void Refresh();

    /// Searches when the service is created.
    void Awake() override;
    /// Subscribes the state hooks, then searches.
    void OnEnable() override;
    /// Searches before the first frame.
    void Start() override;
    /// Searches every frame.
    void Update() override;

private:
    std::vector<Enemy*> scratch_;
    std::vector<Ref<Enemy>> found_;
};

} // namespace vesk
