#pragma once

#include <cstddef>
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
    /// The rivals of the last search that still exist and are still switched on, in scene order;
    /// each walk checks them afresh, so one destroyed or switched off since the search is skipped.
    class LiveEnemies {
    public:
        class Iterator {
        public:
            using value_type = Enemy*;
            using difference_type = std::ptrdiff_t;

            Iterator() = default;
            Iterator(const Ref<Enemy>* at, const Ref<Enemy>* end) : at_(at), end_(end) { SkipGone(); }
            Enemy* operator*() const { return at_->Get(); }
            Iterator& operator++() {
                ++at_;
                SkipGone();
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const Iterator& other) const { return at_ == other.at_; }

        private:
            void SkipGone() {
                while (at_ != end_ && !(at_->Get() && at_->Get()->GetGameObject().ActiveInHierarchy())) ++at_;
            }
            const Ref<Enemy>* at_ = nullptr;
            const Ref<Enemy>* end_ = nullptr;
        };

        explicit LiveEnemies(const std::vector<Ref<Enemy>>& found) : found_(&found) {}
        Iterator begin() const { return {found_->data(), found_->data() + found_->size()}; }
        Iterator end() const { return {found_->data() + found_->size(), found_->data() + found_->size()}; }

    private:
        const std::vector<Ref<Enemy>>* found_;
    };

    /// The rivals found by the last search that still exist and are switched on.
    LiveEnemies Enemies() const { return LiveEnemies(found_); }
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
