#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ai/AIState.h"

namespace vesk {

/// A finite-state machine for one agent. It owns its states; transitions are guarded by
/// predicates checked every Tick, any-state transitions first. Transitions added from a state are
/// filed under that state's concrete class, so all states of one class share one list (each
/// transition still only fires from its own source state).
class StateMachine {
public:
    using Predicate = std::function<bool()>;
    /// Game time in seconds; read when a state change is requested.
    using Clock = std::function<double()>;

    /// A guarded move to `To`; `From` is null for an any-state transition.
    struct Transition {
        Transition(AIState* from, AIState* to, Predicate condition)
            : From(from), To(to), Condition(std::move(condition)) {}
        AIState* const From;
        AIState* const To;
        const Predicate Condition;
    };

    /// `decisionDelay`: minimum game seconds between two state changes, 0 for no limit; `clock`
    /// gives the game time (may be empty when there is no delay).
    explicit StateMachine(float decisionDelay = 0, Clock clock = {})
        : _decisionDelay(decisionDelay), clock_(std::move(clock)) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    /// Creates a state owned by the machine and returns it; it lives as long as the machine.
    template <class T, class... Args>
    T& AddState(Args&&... args) {
        auto state = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *state;
        states_.push_back(std::move(state));
        return ref;
    }

    /// Adds a move from `from` to `to` taken when `predicate` holds.
    void AddTransition(AIState& from, AIState& to, Predicate predicate);
    /// Adds a move to `state` from whatever state is current, taken when `predicate` holds.
    void AddAnyTransition(AIState& state, Predicate predicate);
    /// Makes `newState` current: exit of the old, enter of the new. Nothing happens when it is
    /// already current, or when the decision delay since the last change has not passed yet.
    void SetState(AIState& newState);
    /// The transition to take now: the first any-state one whose condition holds, else the first
    /// of the current class's list whose condition holds and whose source is the current state.
    const Transition* GetTransition() const;
    /// One frame: takes the chosen transition, then ticks the current state.
    void Tick();

    /// The current state; null until the first SetState.
    AIState* CurrentState() const { return current_; }

private:
    using Transitions = std::vector<Transition>;

    std::unordered_map<std::type_index, Transitions> _transitions;
    Transitions _anyTransitions;
    // The list of the current state's class; an empty list when that class has none.
    const Transitions* _currentTransitions = &EmptyTransitions();
    float _decisionDelay;
    double _timeOfNextPossibleDecision = 0;
    bool decided_ = false;
    Clock clock_;
    AIState* current_ = nullptr;
    std::vector<std::unique_ptr<AIState>> states_;

    static const Transitions& EmptyTransitions();
};

} // namespace vesk
