#include "core/GameStateMachine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/CoreSettings.h"
#include "core/LazySugar.h"
#include "core/SceneCache.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"

namespace vesk {

// Counts the walks in progress; the outermost one drops the entries removed meanwhile. A
// callback may destroy the machine itself: the scope then touches nothing.
struct GameStateMachine::WalkScope {
    explicit WalkScope(GameStateMachine& m) : machine(&m) { ++m.walkDepth_; }
    ~WalkScope() {
        if (GameStateMachine* m = machine.Get()) {
            --m->walkDepth_;
            m->CompactIfIdle();
        }
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

    Ref<GameStateMachine> machine;
};

namespace {

void LogSubscriberError(const GameState& state, const GameObject* owner, const char* what) {
    std::string line = "Subscriber of " + state.ToString();
    if (owner) line += " on '" + owner->Name() + "'";
    Log::Error(line + " failed: " + what);
}

} // namespace

void GameStateMachine::Start() {
    if (_startState == CommonGameState::Running) Push(std::make_shared<RunningState>(), false);
}

bool GameStateMachine::IsStatePossible(const GameState& newState) const {
    if (!last_) return true;
    const GameState& last = *last_;
    if (!newState.CanRepeat() && typeid(newState) == typeid(last)) return false;
    if (last_->Is<SceneLoading>()) return false;
    if (last_->Is<LoseState>() && newState.Is<WinState>()) return false;
    if (last_->Is<WinState>() && newState.Is<LoseState>()) return false;
    return true;
}

void GameStateMachine::Push(std::shared_ptr<GameState> newState, bool safely) {
    if (!newState) throw MissingArgumentError("newState");
    if (!IsStatePossible(*newState)) {
        if (!safely) Log::Error(newState->ToString() + " can't go after " + last_->ToString());
        return;
    }
    const GameState& pushed = *newState;
    happenedStates_[typeid(pushed)] = newState;
    states_.push_back(newState);
    last_ = newState;
    // What the state's users store (a win's progress and its "level_finish" event) is one
    // transaction: a crash keeps all of it or none. The store outlives the scene, so a callback
    // that unloads it does not end the transaction early.
    std::optional<Transaction> writes;
    if (KeyValueStore* store = GetGameObject().GetScene().Services().store) {
        try {
            writes.emplace(store->Db());
        } catch (const Error& e) {
            Log::Error("the writes of " + newState->ToString() + " are stored one by one: " + e.what());
        }
    }
    auto commit = [&] {
        if (!writes) return;
        try {
            writes->Commit();
        } catch (const Error& e) {
            Log::Error("the writes of " + newState->ToString() + " were not stored: " + e.what());
        }
    };
    try {
        newState->Action();
        // `newState` is held here, so the walk may outlive a callback that destroys this machine.
        Notify(*newState);
    } catch (...) {
        // The state stays accepted, and so does what its users stored before the failure.
        commit();
        throw;
    }
    commit();
}

void GameStateMachine::Subscribe(std::type_index type, const Action& action, GameObject* owner) {
    subscribersMap_[type].push_back(Subscriber{Ref<GameObject>(owner), action, false});
}

void GameStateMachine::Notify(const GameState& state) {
    auto it = subscribersMap_.find(typeid(state));
    if (it == subscribersMap_.end() || it->second.empty()) return;
    std::deque<Subscriber>& list = it->second;
    const bool optimized = OptimizedMode();
    WalkScope scope(*this);
    // The length is read at every step: subscriptions made by a callback join this walk.
    for (size_t i = 0; i < list.size(); ++i) {
        Subscriber& s = list[i];
        if (s.removed) continue;
        // A subscription whose owner was destroyed is never called: its callback may point into it.
        if (!s.action || s.owner.IsDestroyed()) {
            if (optimized) MarkRemoved(s);
            continue;
        }
        if (optimized) {
            s.action();
        } else {
            try {
                s.action();
            } catch (const std::exception& e) {
                LogSubscriberError(state, scope.machine ? s.owner.Get() : nullptr, e.what());
            } catch (...) {
                LogSubscriberError(state, scope.machine ? s.owner.Get() : nullptr, "unknown error");
            }
        }
        if (!scope.machine) return;
    }
}

void GameStateMachine::RemoveSubscriber(GameObject* owner) {
    if (!OptimizedMode()) return;
    Log::Info("Remove: " + (owner ? owner->Name() : std::string()));
    if (!owner) return;
    for (auto& [type, list] : subscribersMap_)
        for (Subscriber& s : list)
            if (!s.removed && s.owner == owner) MarkRemoved(s);
    CompactIfIdle();
}

void GameStateMachine::MarkRemoved(Subscriber& subscriber) {
    // The entry stays in place until no walk runs: its callback may be the one running now.
    subscriber.removed = true;
    needsCompaction_ = true;
}

void GameStateMachine::CompactIfIdle() {
    if (walkDepth_ > 0 || !needsCompaction_) return;
    needsCompaction_ = false;
    for (auto& [type, list] : subscribersMap_) std::erase_if(list, [](const Subscriber& s) { return s.removed; });
}

int GameStateMachine::SubscriberCount(std::type_index type) const {
    auto it = subscribersMap_.find(type);
    if (it == subscribersMap_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const Subscriber& s) { return !s.removed; }));
}

bool GameStateMachine::OptimizedMode() const {
    if (!optimizedMode_) {
        bool optimized = false;
        try {
            if (const CoreSettings* settings = CommonGameplayFacade::_coreData(GetGameObject().GetScene()))
                optimized = settings->stateMachineOptimizedMode;
        } catch (const std::exception& e) {
            Log::Error(std::string("GameStateMachine uses the default mode, CoreSettings could not be read: ") + e.what());
        }
        optimizedMode_ = optimized;
    }
    return *optimizedMode_;
}

GameStateMachine* CommonGameplayFacade::_stateMachine(Scene& scene) {
    static SceneCache<GameStateMachine> cache;
    return cache.Get(scene, [&scene] { return LazySugar::FindLazy<GameStateMachine>(scene); });
}

} // namespace vesk
