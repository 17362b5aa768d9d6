#pragma once

#include <functional>
#include <string>

#include "ai/AIState.h"

namespace vesk {

/// A state whose enter, tick and exit call stored actions; a missing action does nothing.
class LambdaState final : public AIState {
public:
    using Action = std::function<void()>;

    LambdaState(Action onEnter, Action tick, Action onExit, std::string commentary = "")
        : AIState(std::move(commentary)), _onEnter(std::move(onEnter)), _tick(std::move(tick)), _onExit(std::move(onExit)) {}
    explicit LambdaState(Action tick, std::string commentary = "") : LambdaState({}, std::move(tick), {}, std::move(commentary)) {}

    void OnEnter() override { if (_onEnter) _onEnter(); }
    void Tick() override { if (_tick) _tick(); }
    void OnExit() override { if (_onExit) _onExit(); }

private:
    Action _onEnter;
    Action _tick;
    Action _onExit;
};

} // namespace vesk
