/*
 * Chooses a level template, copies it into the scene and remembers the choice in two stored
 * values, the template index and a won flag. Switch-on reads both: a won level leads to a fresh
 * choice from the passed-level count, an unwon one to the stored index again. The flag is then
 * cleared, and OnGameWin sets it. Build reports failure by throwing, and its callers log the error
 * and fall back to a random template.
 */
#include "progression/LevelsSwitcher.h"

#include <exception>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/base/Error.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"
#include "progression/GameProgressionDatabase.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {

namespace {

const std::vector<Ref<GameObject>>* LevelTemplates(const Scene& scene) {
    const GameplaySettings* settings = CommonGameplayFacade::_gameData(scene);
    return settings ? &settings->levels : nullptr;
}

// Runs as a routine so that the refresh comes a frame after the level was instantiated.
Routine RefreshEnemiesNextFrame() {
    co_await NextFrame{};
    CommonGameplayFacade::_refreshEnemies();
}

} // namespace

void LevelsSwitcher::OnEnable() {
    GameStateMachineUser::OnEnable();
    // One level per scene instance: switching the switcher off and on again must neither build a
    // second level nor clear the win recorded meanwhile.
    if (levelBuilt_) return;
    const Templates* templates = LevelTemplates(GetGameObject().GetScene());
    if (!templates || templates->empty()) return;
    // Set before building, so a failed build is not repeated at the next switch-on; a switch-on
    // that found no templates leaves it false and a later one may still build.
    levelBuilt_ = true;
    const int count = static_cast<int>(templates->size());
    // This path returns before CreateContainers, so both optionals stay empty and a win in debug
    // mode stores nothing.
    if (_debugCurrentLevel >= 1) {
        BuildOrRandom(*templates, _debugCurrentLevel - 1);
        return;
    }
    CreateContainers();
    const int last = _lastLoadedLevelIndex->Value();
    // The defaults, true and -1, send a first run here; -1 is also stored when even the random
    // fallback failed.
    if (_isLastLevelWin->Value() || last < 0) {
        DefaultLoad();
    } else if (last >= count) {
        Log::Warning("LevelsSwitcher '" + Name() + "': the stored level index " + std::to_string(last) +
                     " is outside GameplaySettings.levels (" + std::to_string(count) +
                     " templates); the level is chosen afresh");
        DefaultLoad();
    } else {
        // The player retries the level that was not won.
        const int built = BuildOrRandom(*templates, last);
        // A fallback build replaces the stored index so that the next retry repeats what was
        // really played; after a total failure (-1) the old index is kept.
        if (built >= 0 && built != last) _lastLoadedLevelIndex->SetValue(built);
    }
    // Must follow the choice above, which reads the flag; clearing it earlier would turn every win
    // into a retry.
    _isLastLevelWin->SetValue(false);
}

void LevelsSwitcher::OnGameWin() {
    if (_isLastLevelWin) _isLastLevelWin->SetValue(true);
}

void LevelsSwitcher::CreateContainers() {
    _lastLoadedLevelIndex.emplace(*this, "LastShuffledIndex" + _uniqueContainerName, -1);
    _isLastLevelWin.emplace(*this, "IsLastLevelWin" + _uniqueContainerName, true);
}

void LevelsSwitcher::DefaultLoad() {
    const Templates* templates = LevelTemplates(GetGameObject().GetScene());
    if (!templates || templates->empty()) return;
    // This method is public and may run before switch-on has created the containers.
    if (!_lastLoadedLevelIndex) CreateContainers();
    const int passed = GameProgressionDatabase::CurrentPassedLevels(GetGameObject().GetScene());
    try {
        const int index = ChooseIndex(passed, static_cast<int>(templates->size()));
        // Written before the build; if Build throws, the handler overwrites it with the random
        // pick's index or -1.
        _lastLoadedLevelIndex->SetValue(index);
        Build(*templates, index);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        // The stored index names the template actually built, so that a retry rebuilds that one.
        _lastLoadedLevelIndex->SetValue(BuildRandom(*templates));
    }
}

int LevelsSwitcher::ChooseIndex(int passed, int count) {
    // The passed count doubles as the 0-based index of the next template: with 5 templates, 4
    // passed gives index 4, the last one, and 5 passed enters the loop.
    if (passed <= count - 1) return passed;
    int first = _minRepeatLevel - 1;
    if (first < 0) {
        Log::Warning("LevelsSwitcher '" + Name() + "': _minRepeatLevel " + std::to_string(_minRepeatLevel) +
                     " is below 1; the loop starts at the first template");
        first = 0;
    }
    // Keeps count - first at 1 or more for the modulo below. DefaultLoad catches the error and
    // builds a random template.
    if (first >= count)
        throw Error("LevelsSwitcher '" + Name() + "': _minRepeatLevel " + std::to_string(_minRepeatLevel) +
                    " is above the " + std::to_string(count) + " templates of GameplaySettings.levels");
    // With 5 templates and _minRepeatLevel 3, first is 2 and the span 3, so 6, 7 and 8 passed give
    // indices 2, 3 and 4.
    if (!_isRandomOnLoop) return first + passed % (count - first);
    // The template built last is left out, so the random loop does not play it twice in a row.
    const int last = _lastLoadedLevelIndex->Value();
    std::vector<int> candidates;
    candidates.reserve(static_cast<size_t>(count - first));
    for (int i = first; i < count; ++i)
        if (i != last) candidates.push_back(i);
    // Happens when the loop holds just the final template and that was also the last one built.
    if (candidates.empty()) {
        Log::Warning("LevelsSwitcher '" + Name() + "': only template " + std::to_string(count) +
                     " takes part in the loop; it is played again");
        return count - 1;
    }
    return EnumerableSugar::GetRandomElement(candidates);
}

void LevelsSwitcher::Build(const Templates& templates, int index) {
    if (index < 0 || index >= static_cast<int>(templates.size()))
        throw Error("LevelsSwitcher '" + Name() + "': level index " + std::to_string(index) +
                    " is outside GameplaySettings.levels (" + std::to_string(templates.size()) + " templates)");
    const GameObject* original = templates[static_cast<size_t>(index)].Get();
    if (!original)
        throw Error("LevelsSwitcher '" + Name() + "': level template " + std::to_string(index + 1) +
                    " of GameplaySettings.levels is missing");
    const Transform& placement = original->GetTransform();
    GetGameObject().GetScene().Instantiate(*original, placement.Position(), placement.Rotation());
    // Rivals gathered before the build are the scene's own; the level's come with it.
    RunTask(GetGameObject().GetScene(), RefreshEnemiesNextFrame());
    // Reached only if instantiation did not throw, so a failed attempt leaves the previous index
    // in place.
    builtIndex_ = index;
}

int LevelsSwitcher::BuildOrRandom(const Templates& templates, int index) {
    try {
        Build(templates, index);
        return index;
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
    return BuildRandom(templates);
}

// Draws from the whole list, ignoring _minRepeatLevel, and may hit the template that has just
// failed; it tries once and returns -1 on failure.
int LevelsSwitcher::BuildRandom(const Templates& templates) {
    try {
        const Ref<GameObject>& pick = EnumerableSugar::GetRandomElement(templates);
        // The pointer difference is an index only because pick refers to the element inside the
        // vector; a copy would make it meaningless.
        const int index = static_cast<int>(&pick - templates.data());
        Build(templates, index);
        return index;
    } catch (const std::exception& e) {
        Log::Error("LevelsSwitcher '" + Name() + "': no level could be built: " + e.what());
        return -1;
    }
}

} // namespace vesk
