#pragma once

#include <array>

#include "core/SmartScript.h"

namespace vesk {

class DevConsole;

/// Developer aid for test scenes: sets the stored money and level count, forces a win or a loss
/// and reloads the level, from the developer console's buttons and from two keys (Space wins,
/// R reloads).
class CheatConsole : public SmartScript {
public:
    /// Label of the SetMoney button.
    static constexpr const char* kSetMoneyLabel = "Update $$$";
    /// Label of the LevelsPassed button.
    static constexpr const char* kLevelsPassedLabel = "Update levels";
    /// Label of the PushWin button.
    static constexpr const char* kPushWinLabel = "Win";
    /// Label of the PushLose button.
    static constexpr const char* kPushLoseLabel = "Lose";
    /// Label of the ReloadLevel button.
    static constexpr const char* kReloadLevelLabel = "Reload";

    /// Money balance SetMoney stores, coins (set in the editor).
    float _money = 0.0f;
    /// Level count LevelsPassed stores (set in the editor).
    int _levelsPassed = 0;

    /// The progression database's Money = _money; its listener stores it at once.
    void SetMoney();
    /// The progression database's PassedLevels = _levelsPassed, stored at once.
    void LevelsPassed();
    /// Offers a new WinState to the state machine (a refusal is logged by the machine).
    void PushWin();
    /// Offers a new LoseState to the state machine (a refusal is logged by the machine).
    void PushLose();
    /// Reloads the current scene through the scene loader.
    void ReloadLevel();

    ~CheatConsole() override;
    /// Adds the five buttons to the developer console of the scene's engine and lets it show the
    /// game state history; throws Error when the engine has no console.
    void OnEnable() override;
    /// Removes the buttons.
    void OnDisable() override;
    /// Space pressed this frame runs PushWin, then R pressed this frame runs ReloadLevel.
    void Update() override;

private:
    void RemoveButtons();

    std::array<int, 5> buttons_{};
    DevConsole* console_ = nullptr; // holds the buttons; the engine's, which outlives the scene
    bool hasButtons_ = false;
};

} // namespace vesk
