#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/DataContainer.h"
#include "core/GameStateMachineUser.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// Builds one level template of GameplaySettings.levels into the scene when switched on: the next
/// one after a win, the same one after a reload without a win, and once every template has been
/// passed, a looped or random earlier one.
class LevelsSwitcher : public GameStateMachineUser {
public:
    /// -1: normal choice; n >= 1: always build the n-th template (1-based) and touch no stored value.
    int _debugCurrentLevel = -1;
    /// Once every template has been passed, pick at random instead of cycling.
    bool _isRandomOnLoop = true;
    /// 1-based number of the first template that takes part in the loop.
    int _minRepeatLevel = 1;
    /// Suffix of the two stored keys; different switchers need different names.
    std::string _uniqueContainerName = "Levels";
    /// 0-based index of the template built last, stored under "LastShuffledIndex" + name (default
    /// -1). Created at switch-on; empty before, and in the debug mode.
    std::optional<DataContainer<int>> _lastLoadedLevelIndex;
    /// The last built level was won, stored under "IsLastLevelWin" + name (default true). Created
    /// at switch-on; empty before, and in the debug mode.
    std::optional<DataContainer<bool>> _isLastLevelWin;

    /// Subscribes the hooks, then, at the first switch-on only, chooses and builds the level and
    /// marks it not won yet.
    void OnEnable() override;
    /// Records the win of the built level.
    void OnGameWin() override;

    /// Chooses the template for the current PassedLevels, stores its index and builds it; a
    /// failing build logs its error and builds a random template of the list instead.
    void DefaultLoad();

    /// 0-based index in GameplaySettings.levels of the template built into this scene; -1 before
    /// one was built.
    int BuiltIndex() const { return builtIndex_; }

private:
    using Templates = std::vector<Ref<GameObject>>;

    void CreateContainers();
    // The template index for `passed` levels passed out of `count` templates; throws Error when
    // the settings leave no template to choose.
    int ChooseIndex(int passed, int count);
    // Copies template `index` into the scene root at the template's own placement; throws Error
    // when the index is outside the list or the template is missing or cannot be copied.
    void Build(const Templates& templates, int index);
    // Build, falling back to a random template after logging the error. Returns the index built,
    // or -1 when the fallback failed too.
    int BuildOrRandom(const Templates& templates, int index);
    int BuildRandom(const Templates& templates);

    bool levelBuilt_ = false;
    int builtIndex_ = -1;
};

} // namespace vesk
