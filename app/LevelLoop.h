#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/EngineModule.h"

namespace vesk {

class Engine;

namespace app {

/// How one level of an autoplay run ended.
struct LevelRecord {
    int number = 0;             ///< the level's number as the level label shows it (levels passed + 1)
    int templateIndex = -1;     ///< 0-based template LevelsSwitcher built; -1 when the scene has none
    std::string result;         ///< "win", "lose" or "timeout"
    int place = 0;              ///< the place the player's label showed at the finish (1 for the leader); 0 without one
    double seconds = 0.0;       ///< game seconds from the run's start to the finish (or the timeout)
    double airSecondsPaid = 0.0; ///< air seconds paid in coins during the level
    long long moneyAfter = 0;   ///< stored money once the scene was loaded again after the level
};

/// Plays a number of levels through the whole loop and records each: it watches the scene's
/// state machine for the run, the finish and the reload, ends a level still running after the
/// time limit as a timeout (by reloading the scene), prints one line per level once its reload
/// has shown the stored money, and asks the engine to quit after the last one. The bot's finger
/// does the playing; this only keeps score and the clock.
class LevelLoop final : public EngineModule {
public:
    /// Made by the engine (`engine.AddModule<LevelLoop>(engine, levels, timeLimit)`); `levels` >= 1,
    /// `timeLimit` > 0 game seconds.
    LevelLoop(Engine& engine, int levels, float timeLimit);
    LevelLoop(const LevelLoop&) = delete;
    LevelLoop& operator=(const LevelLoop&) = delete;

    void PollInput() override;
    void SceneUnloading(Scene& scene) override;
    bool QuitRequested() override { return Done(); }

    /// Every level that has ended, in play order (the last one may still wait for its money).
    const std::vector<LevelRecord>& Records() const { return records_; }
    /// Every level asked for has ended and been reloaded.
    bool Done() const { return reported_ >= levels_; }
    /// Some level ended as a timeout.
    bool AnyTimeout() const;
    /// "level 2 (template 1): win, 1st, 41.20 s, 6.5 air s paid, money 412".
    static std::string ProgressLine(const LevelRecord& record);
    /// {"levels": [{"number": ..., ...}, ...], "money": m}, on one line; m is the money after the
    /// last level (0 without one).
    static std::string Json(const std::vector<LevelRecord>& records);

private:
    void BeginScene();
    void EndLevel(const char* result);
    long long StoredMoney() const;

    Engine& engine_;
    int levels_;
    float timeLimit_;
    std::vector<LevelRecord> records_;
    int reported_ = 0;                  // records whose line has been printed
    std::uint64_t sceneSerial_ = 0;     // the scene this level plays in; 0 before the first
    bool subscribed_ = false;
    bool ended_ = false;                // the current scene's level has ended
    bool reloadAsked_ = false;
    double sceneStart_ = 0.0;
    double runStart_ = -1.0;            // game time of the RunningState; -1 before it
    LevelRecord current_;
};

} // namespace app
} // namespace vesk
