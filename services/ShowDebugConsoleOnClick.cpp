#include "services/ShowDebugConsoleOnClick.h"

#include "platform/devconsole/DevConsole.h"
#include "platform/log/Log.h"
#include "services/GameStateHistory.h"

namespace vesk {

void ShowDebugConsoleOnClick::OnClick() {
    GameStateHistory::Install(GetGameObject().GetScene().Services());
    if (!DevConsole::Get().Open()) Log::Warning("The developer console is switched off in its settings");
}

} // namespace vesk
