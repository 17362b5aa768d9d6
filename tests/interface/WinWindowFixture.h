#pragma once

#include <functional>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "interface/VeskButton.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "tests/interface/CoinBurstRig.h"
#include "tests/interface/InterfaceFixture.h"

namespace vesk::test {

/// The finish of a level: the scene "Level_1" with a Level (reward 50 coins times its multiplier),
/// a state machine, a canvas and bursts of CoinBurstRig's shape, stepped in frames of kFrame. A
/// scene load started here waits kLoadDelay, so the scene under test stays.
class WinWindowFixture : public InterfaceFixture {
protected:
    static constexpr float kFrame = 0.05f; ///< seconds of one frame, real and game time
    static constexpr float kReward = 50.0f; ///< the level reward at multiplier 1

    void SetUp() override {
        InterfaceFixture::SetUp();
        Write("settings/CoreSettings.json", std::string("{\"nextLevelLoadDelay\": 100, ") + CoinBurstRig::kBunchData + "}");
        engine->Scenes().LoadEmpty("Level_1");
        canvas = GetScene().CreateObject("Canvas").AddComponent<Canvas>();
        machine = CommonGameplayFacade::_stateMachine(engine->ActiveScene());
        level = GetScene().CreateObject("Level").AddComponent<Level>();
        level->_sceneNumber = 1;
    }

    /// A T on a new button element (inactive while `configure` sets it up), then switched on.
    template <class T>
    T& AddButton(const std::string& name, const std::function<void(T&)>& configure = nullptr, glm::vec2 position = {0, 0}) {
        GameObject& go = MakeElement(name, position);
        go.AddComponent<VeskButton>();
        T& component = *go.AddComponent<T>();
        if (configure) configure(component);
        go.SetActive(true);
        return component;
    }

    /// Runs frames of kFrame for about `seconds`.
    void Step(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine->Frame(kFrame);
    }
    /// The finger goes down (or up) far from any button, and one frame runs.
    void Press() {
        engine->GetInput().Script().PressPointer({10, 10});
        engine->Frame(kFrame);
    }
    void Release() {
        engine->GetInput().Script().ReleasePointer({10, 10});
        engine->Frame(kFrame);
    }

    float Money() { return CommonGameplayFacade::_db(engine->ActiveScene())->Money.Value(); }
    /// Scene loads started: each pushes one SceneLoading.
    int Reloads() const { return machine->Count<SceneLoading>(); }

    GameStateMachine* machine = nullptr;
    Level* level = nullptr;
    LogCapture log;
};

} // namespace vesk::test
