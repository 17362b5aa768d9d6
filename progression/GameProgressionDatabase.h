#pragma once

#include "core/DataContainer.h"
#include "core/GameStateMachineUser.h"
#include "core/ILazy.h"
#include "core/TrackableValue.h"

namespace vesk {

/// The player's lasting progress: money, levels passed, wins of this application run and the last
/// level scene played. One per scene (found or created on demand); every instance shares the
/// stored values, so progress carries over scene reloads and restarts.
class GameProgressionDatabase : public GameStateMachineUser, public ILazy {
public:
    /// Save-store key of Reloads.
    static constexpr const char* kReloadsKey = "ReloadsCount";
    /// Save-store key of CompletedLevelsPerSession.
    static constexpr const char* kCompletedLevelsPerSessionKey = "CompletedLevelsPerSession";
    /// Save-store key of PassedLevels.
    static constexpr const char* kPassedLevelsKey = "PassedLevels";
    /// Prefs-store (integer) key of the money balance.
    static constexpr const char* kMoneyKey = "Money";
    /// Save-store key of LastSceneNumber.
    static constexpr const char* kLastSceneNumberKey = "LastSceneNumber";

    /// Scene reloads; nothing but Clear changes it. Stored, 0 by default.
    DataContainer<int> Reloads{*this, kReloadsKey, 0};
    /// Wins in this application run; stored, 0 by default.
    DataContainer<int> CompletedLevelsPerSession{*this, kCompletedLevelsPerSessionKey, 0};
    /// Wins ever recorded, so PassedLevels + 1 is the number of the level being played. Stored, 0 by default.
    DataContainer<int> PassedLevels{*this, kPassedLevelsKey, 0};
    /// Money balance, coins; may carry fractions in memory, stored rounded half to even on every change.
    TrackableValue<float> Money{0.0f, [this] { return LoadMoney(); }};
    /// Scene number of the last level played; stored, 1 by default.
    DataContainer<int> LastSceneNumber{*this, kLastSceneNumberKey, 1};

    /// Game time (seconds) at which this component was last switched on.
    float TimeOfSceneLoad() const { return timeOfSceneLoad_; }
    /// Overrides TimeOfSceneLoad (seconds of game time).
    void SetTimeOfSceneLoad(float seconds) { timeOfSceneLoad_ = seconds; }
    /// Seconds of game time since TimeOfSceneLoad.
    float TimeSinceSceneLoad() const;

    /// Subscribes the hooks and SaveMoney, stamps TimeOfSceneLoad, lets the next haptic pulse through
    /// and loads the balance.
    void OnEnable() override;
    /// Unsubscribes SaveMoney after the state-user base.
    void OnDisable() override;
    /// LastSceneNumber = the scene's Level number, when the scene has a Level.
    void Start() override;
    /// Adds 1 to CompletedLevelsPerSession, then to PassedLevels; each stays at the int maximum
    /// once there.
    void OnGameWin() override;
    /// Saves the rounded balance once more.
    void OnApplicationQuit() override;

    /// Stores VeskMath::Round(Money.Value()) under "Money" in the prefs store; the argument is unused.
    void SaveMoney(float val);

    /// Sets CompletedLevelsPerSession of `scene` to 0; run once per application run, after the
    /// first scene loaded.
    static void ResetLevelsPerSession(Scene& scene);
    /// Tooling entry point: stores 0 under the three counters, 1 under LastSceneNumber and 0 under
    /// "Money" in the save store of `scene`'s engine. Values already held in memory (a read
    /// balance) stay as they are.
    static void Clear(const Scene& scene);

    /// PassedLevels of the database of `scene`; the stored count when the scene has none and none
    /// may be created.
    static int CurrentPassedLevels(Scene& scene);
    /// CurrentPassedLevels(scene) + 1, the number of the level being played; the int maximum at most.
    static int CurrentLevelNumber(Scene& scene);
    /// LastSceneNumber the same way.
    static int CurrentLastSceneNumber(Scene& scene);

private:
    float LoadMoney() const;

    float timeOfSceneLoad_ = 0;
    int moneyListener_ = 0;
};

} // namespace vesk
