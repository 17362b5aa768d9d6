/*
 * Lets a developer change progress and force game states through console buttons or keys. Each
 * action looks up its service when it runs, so a missing one costs a logged error and nothing
 * else. The buttons live in the console but call back into this component, so their ids are kept
 * and the buttons are taken away when it is disabled or destroyed.
 */
#include "services/CheatConsole.h"

#include <memory>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/SceneLoader.h"
#include "services/GameStateHistory.h"

namespace vesk {
namespace {
// The service, or an error naming the operation that could not run without it.
template <class T>
T* Need(T* service, const char* serviceName, const char* operation, const std::string& objectName) {
    // The pointer is passed through even when null, so a caller can look up, report and test
    // within a single if.
    if (!service)
        Log::Error(std::string("CheatConsole on '") + objectName + "': " + operation + " needs a " + serviceName +
                   " and the scene has none");
    return service;
}
} // namespace

void CheatConsole::SetMoney() {
    if (auto* db = Need(CommonGameplayFacade::_db(GetGameObject().GetScene()), "GameProgressionDatabase", "SetMoney", Name()))
        db->Money.SetValue(_money);
}

void CheatConsole::LevelsPassed() {
    if (auto* db = Need(CommonGameplayFacade::_db(GetGameObject().GetScene()), "GameProgressionDatabase", "LevelsPassed", Name()))
        db->PassedLevels.SetValue(_levelsPassed);
}

void CheatConsole::PushWin() {
    if (auto* machine = Need(CommonGameplayFacade::_stateMachine(GetGameObject().GetScene()), "GameStateMachine", "PushWin", Name()))
        machine->Push(std::make_shared<WinState>(), false);
}

void CheatConsole::PushLose() {
    if (auto* machine = Need(CommonGameplayFacade::_stateMachine(GetGameObject().GetScene()), "GameStateMachine", "PushLose", Name()))
        machine->Push(std::make_shared<LoseState>(), false);
}

void CheatConsole::ReloadLevel() {
    if (auto* loader = Need(CommonGameplayFacade::_sceneLoader(GetGameObject().GetScene()), "SceneLoader", "ReloadLevel", Name()))
        loader->ReloadCurrentScene();
}

// The button callbacks capture this component, so none may outlive it, even if it is destroyed
// without OnDisable running first.
CheatConsole::~CheatConsole() { RemoveButtons(); }

void CheatConsole::OnEnable() {
    const SceneServices& services = GetGameObject().GetScene().Services();
    // Comes before the early return, so each enable checks the history provider even when the
    // buttons are already there.
    GameStateHistory::Install(services);
    // A second enable would otherwise add five more buttons and overwrite the ids needed to remove
    // the first five.
    if (hasButtons_) return;
    DevConsole& console = services.GetConsole();
    // Kept so that removal, which may run from the destructor, need not go through the scene.
    console_ = &console;
    // A braced list is evaluated from left to right, so the buttons are added in the order
    // written.
    buttons_ = {console.AddButton(kSetMoneyLabel, [this] { SetMoney(); }),
                console.AddButton(kLevelsPassedLabel, [this] { LevelsPassed(); }),
                console.AddButton(kPushWinLabel, [this] { PushWin(); }),
                console.AddButton(kPushLoseLabel, [this] { PushLose(); }),
                console.AddButton(kReloadLevelLabel, [this] { ReloadLevel(); })};
    hasButtons_ = true;
}

void CheatConsole::OnDisable() { RemoveButtons(); }

void CheatConsole::RemoveButtons() {
    // Makes removal repeatable, as when OnDisable is followed by the destructor, and guards
    // console_, which is null until the first enable.
    if (!hasButtons_) return;
    for (int id : buttons_) console_->RemoveButton(id);
    hasButtons_ = false;
}

void CheatConsole::Update() {
    const Input& input = GetGameObject().GetScene().Services().GetInput();
    if (input.GetKeyDown("Space")) PushWin();
    if (input.GetKeyDown("R")) ReloadLevel();
}

} // namespace vesk
