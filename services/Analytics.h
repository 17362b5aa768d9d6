#pragma once

#include <string_view>

#include "core/DataContainer.h"
#include "core/GameStateMachineUser.h"
#include "platform/analytics/AnalyticsSdk.h"

namespace vesk {

class Level;

/// Starts the outside SDKs once per application run and reports "level_start" before the first
/// frame of its scene and "level_finish" when the level is won, lost or left by quitting.
class Analytics : public GameStateMachineUser {
public:
    /// Kept with the other stored-value names; nothing reads or writes it.
    static constexpr std::string_view LevelCountKey = "LevelCount";
    /// Levels finished (won, lost or left) in this application run; 0 at every application start,
    /// read from and written to the save store of `scene`'s engine at every use.
    static DataContainer<int> CompletedLevelsCount(const Scene& scene);

    /// The scene has a Level.
    bool IsLevelScene() const;
    /// The scene has no Level (the first scene).
    bool IsBootScene() const { return !IsLevelScene(); }
    /// The scene number of the scene's Level; throws Error in a scene without one.
    int SceneNumber() const;
    /// Levels passed so far + 1 (the int maximum at most).
    int LevelNumber() const;
    /// A new map of the eight parameters every level event carries, in their fixed order.
    EventParams DefaultData() const;

    /// Once per application run, right after the first scene has loaded: times the level of that
    /// scene (`scene`) from now, starts the social and attribution SDKs of its engine and resets
    /// CompletedLevelsCount. A first scene without an Analytics component is logged as an error;
    /// the rest still runs.
    static void OnApplicationStart(Scene& scene);
    /// Completion of the social SDK's initialisation: activates the app, or logs the failure.
    static void InitCallback(const SceneServices& services);
    /// The social SDK covered (false) or uncovered (true) the game: time scale 0 or 1 on the clock
    /// of `services`.
    static void OnHideGame(const SceneServices& services, bool isGameShown);

    /// Finds the scene's Level, starts timing and sends "level_start".
    void Start() override;
    /// Sends "level_finish" for the won or lost level.
    void OnGameFinish() override;
    /// In a level scene, sends "level_finish" with "progress" "leave".
    void OnApplicationQuit() override;
    /// Resets CompletedLevelsCount to 0.
    void OnAppOpen();
    /// Nothing: OnGameFinish reports the win.
    void OnGameWin() override {}
    /// Nothing: OnGameFinish reports the loss.
    void OnGameLose() override {}

    /// Reports `eventName` with `data` to the analytics SDK and has it sent at once.
    void SendEvent(const EventParams& data, std::string_view eventName);
    /// Sends "level_finish": DefaultData, then "result", "time" (whole seconds of game time since
    /// timing began) and "progress"; CompletedLevelsCount rises by 1 before the event is sent.
    void SendLevelFinish(bool isLeave);

private:
    // Scaled seconds since the application started, on the clock of `scene`'s engine.
    static float Now(const Scene& scene);

    float _timeSinceStart = 0;
    Ref<Level> _level;
};

} // namespace vesk
