/*
 * Builds a machine of three states that share one tick action and differ in their label and in the
 * keys that leave them; the debug line prints what that action last stored.
 */
#include "ai/SampleAI.h"

#include <cstdio>

#include "ai/LambdaState.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

bool SampleAI::KeyDown(const char* key) const {
    // Without an input service no key counts as down, so the agent stays in Idle.
    const Input* input = GetGameObject().GetScene().Services().input;
    return input && input->GetKeyDown(key);
}

void SampleAI::InitStateMachine() {
    _fsm = MakeMachine();
    const Time* time = GetGameObject().GetScene().Services().time;
    auto report = [this, time] { reported_ = time ? time->DeltaTime() : 0.0f; };
    LambdaState& idle = _fsm->AddState<LambdaState>(report, "Idle");
    LambdaState& run = _fsm->AddState<LambdaState>(report, "Run");
    LambdaState& rush = _fsm->AddState<LambdaState>(report, "Rush");
    At(idle, run, [this] { return KeyDown("O"); });
    At(run, idle, [this] { return KeyDown("I"); });
    At(run, rush, [this] { return KeyDown("Y"); });
    At(rush, run, [this] { return KeyDown("Q"); });
    _fsm->SetState(idle);
}

std::string SampleAI::GetAdditionalFsmDebugInfo() const {
    char line[32];
    // Rounds to milliseconds: a frame of 0.0166 s prints as " 0.017 s".
    std::snprintf(line, sizeof line, " %.3f s", reported_);
    return line;
}

} // namespace vesk
