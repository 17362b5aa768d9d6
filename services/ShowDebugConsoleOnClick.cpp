/*
 * Answers a button click by installing the state history before opening the console, so the panel
 * has its provider by the time it appears.
 */
#include "services/ShowDebugConsoleOnClick.h"

#include "platform/devconsole/DevConsole.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "services/GameStateHistory.h"

namespace vesk {

void ShowDebugConsoleOnClick::OnClick() {
    const SceneServices& services = GetGameObject().GetScene().Services();
    GameStateHistory::Install(services);
    if (!services.GetConsole().Open()) Log::Warning("The developer console is switched off in its settings");
}

} // namespace vesk
