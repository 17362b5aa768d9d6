#pragma once

#include <string>

namespace vesk {

/// One state of an agent's StateMachine: entered, ticked every machine frame while current, exited.
class AIState {
public:
    virtual ~AIState() = default;

    /// Human-readable name shown by the agent's debug label; empty: the label shows the class name.
    const std::string& Commentary() const { return _commentary; }
    void SetCommentary(std::string commentary) { _commentary = std::move(commentary); }

    /// The state became current.
    virtual void OnEnter() = 0;
    /// One machine frame while current, after the machine chose its transition.
    virtual void Tick() = 0;
    /// The state stops being current; runs before the next state's OnEnter.
    virtual void OnExit() = 0;

protected:
    AIState() = default;
    explicit AIState(std::string commentary) : _commentary(std::move(commentary)) {}

    std::string _commentary;
};

} // namespace vesk
