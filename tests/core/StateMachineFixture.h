#pragma once

#include <filesystem>

#include "core/GameStateMachine.h"
#include "tests/core/CoreAssetsFixture.h"

namespace vesk::test {

/// Starts in the state machine's default mode (no settings asset); UseOptimizedMode restarts the
/// engine with stateMachineOptimizedMode on.
class StateMachineFixture : public CoreAssetsFixture {
protected:
    void SetUp() override {
        CoreAssetsFixture::SetUp();
        std::filesystem::create_directories(root / "scenes");
    }
    void UseOptimizedMode() { RestartWithCoreSettings(R"({"stateMachineOptimizedMode": true})"); }
    /// A machine on its own object "Machine" (so the scene does not create one).
    GameStateMachine& AddMachine() { return *scene().CreateObject("Machine").AddComponent<GameStateMachine>(); }
};

} // namespace vesk::test
