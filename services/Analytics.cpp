#include "services/Analytics.h"

#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "core/Lookup.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/base/Error.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "services/ServicesSettings.h"
#include "utilities/VeskMath.h"

namespace vesk {

float Analytics::Now() { return static_cast<float>(Engine::Get().GetTime().GameTime()); }

bool Analytics::IsLevelScene() const { return _level.Get() != nullptr; }

int Analytics::SceneNumber() const {
    const Level* level = _level.Get();
    if (!level) throw Error("Analytics on " + GetGameObject().Name() + ": the scene has no Level, so no scene number");
    return level->SceneNumber();
}

int Analytics::LevelNumber() const { return GameProgressionDatabase::CurrentPassedLevels() + 1; }

EventParams Analytics::DefaultData() const {
    const std::string level = std::to_string(LevelNumber());
    return {
        {"level_number", level},
        {"level_name", level},
        {"level_count", std::to_string(CompletedLevelsCount.Value())},
        {"level_diff", "normal"},
        {"level_loop", level},
        {"level_random", "1"},
        {"level_type", "normal"},
        {"game_mode", "classic"},
    };
}

void Analytics::OnApplicationStart() {
    if (Analytics* analytics = lookup::Find<Analytics>()) {
        analytics->_level = lookup::Find<Level>();
        analytics->_timeSinceStart = Now();
    } else {
        // Nothing below needs the component, so the SDKs still start and the count is still reset.
        Log::Error("Analytics: the first scene \"" + Engine::Get().Scenes().ActiveSceneName() +
                   "\" has no active Analytics component; no level events will be sent from it");
    }
    AnalyticsServices& sdks = Engine::Get().AnalyticsSdks();
    if (sdks.Social().IsInitialized()) sdks.Social().ActivateApp();
    else sdks.Social().Init(&Analytics::InitCallback, &Analytics::OnHideGame);
    sdks.Attribution().Init(ServicesSettings::AttributionDeveloperKey(), "");
    sdks.Attribution().Start();
    CompletedLevelsCount.SetValue(0);
    Log::Info("First app open!");
}

void Analytics::InitCallback() {
    SocialSdk& social = Engine::Get().AnalyticsSdks().Social();
    if (social.IsInitialized()) social.ActivateApp();
    else Log::Error("Failed to initialise the social SDK");
}

void Analytics::OnHideGame(bool isGameShown) { Engine::Get().GetTime().SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void Analytics::Start() {
    _level = Find<Level>();
    _timeSinceStart = Now();
    SendEvent(DefaultData(), "level_start");
}

void Analytics::OnGameFinish() { SendLevelFinish(false); }

void Analytics::OnApplicationQuit() {
    if (IsLevelScene()) SendLevelFinish(true);
}

void Analytics::OnAppOpen() { CompletedLevelsCount.SetValue(0); }

void Analytics::SendEvent(const EventParams& data, std::string_view eventName) {
    AnalyticsSdk& events = Engine::Get().AnalyticsSdks().Events();
    events.ReportEvent(eventName, data);
    events.SendNow();
}

void Analytics::SendLevelFinish(bool isLeave) {
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine();
    const bool won = machine && machine->Was<WinState>();
    EventParams data = DefaultData();
    data.emplace_back("result", won ? "win" : "lose");
    const float seconds = VeskMath::Round(Now() - _timeSinceStart);
    data.emplace_back("time", std::to_string(VeskMath::TruncateToInt(seconds)));
    data.emplace_back("progress", isLeave ? "leave" : won ? "100" : "0");
    // Auto-save writes the new count to the store here.
    CompletedLevelsCount.SetValue(CompletedLevelsCount.Value() + 1);
    SendEvent(data, "level_finish");
}

} // namespace vesk
