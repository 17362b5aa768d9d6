#include "ai/StateMachine.h"

namespace vesk {

const StateMachine::Transitions& StateMachine::EmptyTransitions() {
    static const Transitions empty;
    return empty;
}

void StateMachine::AddTransition(AIState& from, AIState& to, Predicate predicate) {
    Transitions& list = _transitions[std::type_index(typeid(from))];
    list.emplace_back(&from, &to, std::move(predicate));
    // The list may have moved in memory, or be the current class's new one.
    if (current_) {
        const auto found = _transitions.find(std::type_index(typeid(*current_)));
        _currentTransitions = found != _transitions.end() ? &found->second : &EmptyTransitions();
    }
}

void StateMachine::AddAnyTransition(AIState& state, Predicate predicate) {
    _anyTransitions.emplace_back(nullptr, &state, std::move(predicate));
}

void StateMachine::SetState(AIState& newState) {
    if (&newState == current_) return;
    if (_decisionDelay > 0) {
        const double now = clock_ ? clock_() : 0.0;
        // The very first change is always allowed; a refused one is dropped, not queued.
        if (decided_ && now < _timeOfNextPossibleDecision) return;
        _timeOfNextPossibleDecision = now + _decisionDelay;
    }
    decided_ = true;
    if (current_) current_->OnExit();
    current_ = &newState;
    const auto found = _transitions.find(std::type_index(typeid(newState)));
    _currentTransitions = found != _transitions.end() ? &found->second : &EmptyTransitions();
    newState.OnEnter();
}

const StateMachine::Transition* StateMachine::GetTransition() const {
    for (const Transition& t : _anyTransitions)
        if (t.Condition && t.Condition()) return &t;
    // Conditions of transitions from other states of the same class are evaluated too.
    for (const Transition& t : *_currentTransitions)
        if (t.Condition && t.Condition() && t.From == current_) return &t;
    return nullptr;
}

void StateMachine::Tick() {
    if (const Transition* t = GetTransition()) SetState(*t->To);
    if (current_) current_->Tick();
}

} // namespace vesk
