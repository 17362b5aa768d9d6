#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/CommonGameState.h"
#include "core/GameState.h"
#include "core/ILazy.h"
#include "core/SmartScript.h"

namespace vesk {

/// One subscription to one state class.
struct Subscriber {
    /// The scene object that owns the subscription; empty when it has none.
    Ref<GameObject> owner;
    /// What to run when a state of the class is accepted; an empty one is skipped.
    std::function<void()> action;
    /// Removed while a push was walking the lists; the entry is dropped once the walk ends.
    bool removed = false;
};

/// The scene's record of the run's phases. Pushed states are checked against the last accepted
/// one, kept in the history and announced to the subscriptions of their exact class. Pushes are
/// synchronous and re-entrant; nothing pops states.
///
/// Subscriptions made while a push walks a list are called by that same walk, after the older
/// ones; subscriptions removed during a walk are not called by the rest of it.
class GameStateMachine : public SmartScript, public ILazy {
public:
    /// A parameterless callback; an empty one is skipped.
    using Action = std::function<void()>;

    /// Editor-set: `Running` makes the machine push a RunningState before its first frame.
    CommonGameState _startState = CommonGameState::None;

    /// Pushes the start state when one is set.
    void Start() override;

    /// Offers a state; a refused one changes nothing and, unless `safely`, logs
    /// "<new> can't go after <last>" as an error. Throws MissingArgumentError for a null state.
    /// In the default mode errors raised by subscribers are logged and the walk goes on; in the
    /// optimized mode the first one ends the walk and reaches the caller (the state stays accepted).
    /// What the subscribers store in the scene's save store is committed as one transaction at
    /// the end of the walk, so a crash keeps all of it or none.
    void Push(std::shared_ptr<GameState> newState, bool safely = false);
    /// Offers the instance accepted last for TState again, or a new TState when there is none.
    template <class TState>
    void Push(bool safely = false) {
        static_assert(std::is_base_of_v<GameState, TState> && !std::is_abstract_v<TState>, "TState must be a concrete GameState");
        if (auto it = happenedStates_.find(typeid(TState)); it != happenedStates_.end()) Push(it->second, safely);
        else Push(std::make_shared<TState>(), safely);
    }
    /// Whether `newState` may follow Last (the history before Last does not count).
    bool IsStatePossible(const GameState& newState) const;

    /// Subscribes `action` under each of the classes, in the order given; `owner` may be null.
    /// No duplicate check: subscribing twice means being called twice.
    template <class... TStates>
        requires(sizeof...(TStates) >= 1 && (std::is_base_of_v<GameState, TStates> && ...))
    void On(const Action& action, GameObject* owner = nullptr) {
        (Subscribe(typeid(TStates), action, owner), ...);
    }
    /// Optimized mode: logs "Remove: <owner's name>" and removes every subscription owned by
    /// `owner`, under every class. Default mode: does nothing, so subscriptions stay.
    void RemoveSubscriber(GameObject* owner);

    /// No state has been accepted yet.
    bool IsEmpty() const { return states_.empty(); }
    /// A state of exactly class TState has been accepted at some time.
    template <class TState>
    bool Was() const {
        return happenedStates_.contains(typeid(TState));
    }
    /// Any of the classes has been accepted at some time.
    template <class... TStates>
    bool WasAny() const {
        return (Was<TStates>() || ...);
    }
    /// A WinState or a LoseState has been accepted.
    bool IsGameFinished() const { return WasAny<WinState, LoseState>(); }
    /// A WinState has been accepted.
    bool WasWin() const { return Was<WinState>(); }
    /// A LoseState has been accepted.
    bool WasLose() const { return Was<LoseState>(); }
    /// The instance accepted last for TState, or null.
    template <class TState>
    std::shared_ptr<TState> GetLastOfType() const {
        auto it = happenedStates_.find(typeid(TState));
        return it == happenedStates_.end() ? nullptr : std::static_pointer_cast<TState>(it->second);
    }
    /// How many accepted states were exactly of class TState.
    template <class TState>
    int Count() const {
        int n = 0;
        for (const auto& s : states_) n += s->template Is<TState>() ? 1 : 0;
        return n;
    }
    /// The state accepted last; null before the first push.
    const std::shared_ptr<GameState>& Last() const { return last_; }
    /// Replaces Last, against which the next push is checked; the history is left as it is.
    void SetLast(std::shared_ptr<GameState> state) { last_ = std::move(state); }
    /// Every accepted state in acceptance order.
    const std::vector<std::shared_ptr<GameState>>& StatesForEditor() const { return states_; }
    /// Live subscriptions under exactly TState.
    template <class TState>
    int SubscriberCount() const {
        return SubscriberCount(typeid(TState));
    }
    /// CoreSettings.stateMachineOptimizedMode, read once per machine; off when the asset is missing.
    bool OptimizedMode() const;

private:
    struct WalkScope;

    void Subscribe(std::type_index type, const Action& action, GameObject* owner);
    void Notify(const GameState& state);
    void Call(Subscriber& subscriber, const GameState& state, bool optimized);
    void MarkRemoved(Subscriber& subscriber);
    void CompactIfIdle();
    int SubscriberCount(std::type_index type) const;

    std::shared_ptr<GameState> last_;
    std::vector<std::shared_ptr<GameState>> states_;
    // Deques keep their elements in place while a walk appends to them.
    std::unordered_map<std::type_index, std::deque<Subscriber>> subscribersMap_;
    std::unordered_map<std::type_index, std::shared_ptr<GameState>> happenedStates_;
    int walkDepth_ = 0;
    bool needsCompaction_ = false;
    mutable std::optional<bool> optimizedMode_;
};

} // namespace vesk
