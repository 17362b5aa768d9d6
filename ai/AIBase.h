#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "ai/StateMachine.h"
#include "core/GameStateMachineUser.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace vesk {

class GeneralAISettings;
class Text;
class UnitHasher;

/// Base of agents run by a StateMachine. At creation it copies the debug label (when debugging
/// is on), finds the scene's unit registry and lets the subclass build its machine; every frame
/// it ticks the machine, refreshes the label and runs the agent's own slower Tick. The game's
/// finish switches it off.
class AIBase : public GameStateMachineUser {
public:
    /// Seconds of game time between two calls of Tick; negative: every frame.
    float _tickDelay = 1.0f;

    /// Builds the label, finds the unit registry, then InitStateMachine.
    void Awake() override;
    /// Ticks the machine, refreshes the label, runs Tick when due; nothing while AI is off.
    void Update() override;
    /// The game is over: the agent stops.
    void OnGameFinish() override;

    /// The agent's machine; null until InitStateMachine made it.
    StateMachine* Machine() const { return _fsm.get(); }
    /// The debug label's text: the state's commentary (or class name) and the extra info.
    std::string DebugText() const;

    /// The transform of the first unit of `units` (in their order, not the nearest) that is not
    /// on this agent's object, lies strictly within `d` of it and passes `predicate`; null if none.
    template <class Units, class Predicate>
    Transform* GetNearest(const Units& units, float d, Predicate&& predicate) const {
        const glm::vec3 self = GetTransform().Position();
        for (auto* unit : units) {
            if (!unit || &unit->GetGameObject() == &GetGameObject()) continue;
            const glm::vec3 delta = unit->GetTransform().Position() - self;
            if (glm::dot(delta, delta) < d * d && predicate(*unit)) return &unit->GetTransform();
        }
        return nullptr;
    }

protected:
    /// Creates _fsm, its states and transitions, and sets the first state.
    virtual void InitStateMachine() = 0;
    /// Text appended to the state's name on the debug label; empty by default.
    virtual std::string GetAdditionalFsmDebugInfo() const { return {}; }
    /// The agent's own periodic work (every _tickDelay seconds); nothing by default.
    virtual void Tick() {}

    /// Adds a transition from `a` to `b` on `condition` to the machine.
    void At(AIState& a, AIState& b, StateMachine::Predicate condition);
    /// A machine whose decision delay is read on the scene's clock.
    std::unique_ptr<StateMachine> MakeMachine(float decisionDelay = 0) const;
    /// Game seconds since the scene's engine started; 0 without a clock.
    double GameTime() const;

    std::unique_ptr<StateMachine> _fsm;
    /// The scene's unit registry; may be missing when the scene has none and may not create one.
    Ref<UnitHasher> _hasher;
    /// The debug label; present only while debugging.
    Ref<Text> _stateLabel;

private:
    const GeneralAISettings& Settings() const;

    double _timeOfNextTick = 0;
};

} // namespace vesk
