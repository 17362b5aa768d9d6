/*
 * Reports the start and the end of a level and brings up the outside SDKs when the application
 * starts. Start notes the game time, and SendLevelFinish subtracts it to get the duration; both
 * build on DefaultData and go out through SendEvent. The count of finished levels lives in the
 * save store, not in the component, so the static start-up code can reset it without an instance.
 */
#include "services/Analytics.h"

#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "core/Lookup.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/base/Error.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "services/ServicesSettings.h"
#include "utilities/VeskMath.h"

namespace vesk {

// Game time is scaled, so time spent with the scale at 0, as set by OnHideGame, does not add to a
// level's duration.
float Analytics::Now(const Scene& scene) { return static_cast<float>(scene.Services().GetTime().GameTime()); }

DataContainer<int> Analytics::CompletedLevelsCount(const Scene& scene) {
    return DataContainer<int>(scene.Services(), "CompletedLevelsCount", 0);
}

bool Analytics::IsLevelScene() const { return _level.Get() != nullptr; }

int Analytics::SceneNumber() const {
    const Level* level = _level.Get();
    // Callers that may run in a scene without a Level need to check IsLevelScene first.
    if (!level) throw Error("Analytics on " + GetGameObject().Name() + ": the scene has no Level, so no scene number");
    return level->SceneNumber();
}

int Analytics::LevelNumber() const { return GameProgressionDatabase::CurrentLevelNumber(GetGameObject().GetScene()); }

EventParams Analytics::DefaultData() const {
    // One string fills level_number, level_name and level_loop, so the three agree within an
    // event.
    const std::string level = std::to_string(LevelNumber());
    return {
        {"level_number", level},
        {"level_name", level},
        {"level_count", std::to_string(CompletedLevelsCount(GetGameObject().GetScene()).Value())},
        {"level_diff", "normal"},
        {"level_loop", level},
        {"level_random", "1"},
        {"level_type", "normal"},
        {"game_mode", "classic"},
    };
}

void Analytics::OnApplicationStart(Scene& scene) {
    if (Analytics* analytics = lookup::Find<Analytics>(scene)) {
        analytics->_level = lookup::Find<Level>(scene);
        analytics->_timeSinceStart = Now(scene);
    } else {
        // Nothing below needs the component, so the SDKs still start and the count is still reset.
        Log::Error("Analytics: the first scene \"" + scene.Name() +
                   "\" has no active Analytics component; no level events will be sent from it");
    }
    // The SDKs belong to the engine, as do the services their callbacks reach.
    const SceneServices& services = scene.Services();
    AnalyticsServices& sdks = services.GetAnalytics();
    // An SDK that is already initialised is activated at once; otherwise activation waits for
    // InitCallback.
    if (sdks.Social().IsInitialized()) sdks.Social().ActivateApp();
    else
        sdks.Social().Init([&services] { InitCallback(services); },
                           [&services](bool isGameShown) { OnHideGame(services, isGameShown); });
    sdks.Attribution().Init(ServicesSettings::AttributionDeveloperKey(scene), "");
    sdks.Attribution().Start();
    CompletedLevelsCount(scene).SetValue(0);
    Log::Info("First app open!");
}

void Analytics::InitCallback(const SceneServices& services) {
    SocialSdk& social = services.GetAnalytics().Social();
    // The completion callback carries no result, so the SDK itself is asked whether initialisation
    // worked.
    if (social.IsInitialized()) social.ActivateApp();
    else Log::Error("Failed to initialise the social SDK");
}

void Analytics::OnHideGame(const SceneServices& services, bool isGameShown) {
    services.GetTime().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void Analytics::Start() {
    // The Level and the start time are set before the event goes out; if no Level is found,
    // OnApplicationQuit later sends nothing.
    _level = Find<Level>();
    _timeSinceStart = Now(GetGameObject().GetScene());
    SendEvent(DefaultData(), "level_start");
}

void Analytics::OnGameFinish() { SendLevelFinish(false); }

void Analytics::OnApplicationQuit() {
    if (IsLevelScene()) SendLevelFinish(true);
}

void Analytics::OnAppOpen() { CompletedLevelsCount(GetGameObject().GetScene()).SetValue(0); }

void Analytics::SendEvent(const EventParams& data, std::string_view eventName) {
    AnalyticsSdk& events = GetGameObject().GetScene().Services().GetAnalytics().Events();
    events.ReportEvent(eventName, data);
    events.SendNow();
}

void Analytics::SendLevelFinish(bool isLeave) {
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(GetGameObject().GetScene());
    // Without a state machine the level counts as lost.
    const bool won = machine && machine->Was<WinState>();
    // Built before the count rises: with 4 levels finished earlier, the event says level_count 4
    // while the store already holds 5 when it is sent.
    EventParams data = DefaultData();
    data.emplace_back("result", won ? "win" : "lose");
    const Scene& scene = GetGameObject().GetScene();
    // Rounding comes before the cut to int, so 12.6 s is sent as "13", not "12"; the int also
    // keeps decimals out of the text.
    const float seconds = VeskMath::Round(Now(scene) - _timeSinceStart);
    data.emplace_back("time", std::to_string(VeskMath::TruncateToInt(seconds)));
    // Leaving takes precedence over the result: quitting after a win sends result "win" with
    // progress "leave".
    data.emplace_back("progress", isLeave ? "leave" : won ? "100" : "0");
    // Auto-save writes the new count to the store here.
    DataContainer<int> completed = CompletedLevelsCount(scene);
    // The saturated sum keeps a count at the int maximum where it is instead of overflowing.
    completed.SetValue(VeskMath::AddSaturated(completed.Value(), 1));
    SendEvent(data, "level_finish");
}

} // namespace vesk
