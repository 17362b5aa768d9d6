/*
 * Registers the progression components with the type registry, giving each a name, its base type
 * and the fields reachable by name. Fields left out of a chain, such as Level's RewardMultiplier,
 * are not registered here.
 */
#include "progression/ProgressionTypes.h"

#include "core/GameStateMachineUser.h"
#include "core/SmartScript.h"
#include "platform/data/FieldTraits.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/HideIfPassedLevelsMoreThan.h"
#include "progression/LastLevelSceneLoader.h"
#include "progression/Level.h"
#include "progression/LevelsSwitcher.h"
#include "progression/SceneLoader.h"
#include "progression/SceneTransitionAnimations.h"

namespace vesk {

void RegisterProgressionTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The database is the first type registered below, so finding it means an earlier call has run
    // and makes repeated calls harmless.
    if (r.Find<GameProgressionDatabase>()) return;
    r.Component<GameProgressionDatabase>("GameProgressionDatabase").Base<GameStateMachineUser>();
    r.Component<SceneLoader>("SceneLoader").Base<SmartScript>();
    r.Component<Level>("Level").Base<GameStateMachineUser>().Field("_sceneNumber", &Level::_sceneNumber);
    // The two stored containers are not registered: they are created at switch-on with keys built
    // from _uniqueContainerName, so that name has to be set before OnEnable.
    r.Component<LevelsSwitcher>("LevelsSwitcher")
        .Base<GameStateMachineUser>()
        .Field("_debugCurrentLevel", &LevelsSwitcher::_debugCurrentLevel)
        .Field("_isRandomOnLoop", &LevelsSwitcher::_isRandomOnLoop)
        .Field("_minRepeatLevel", &LevelsSwitcher::_minRepeatLevel)
        .Field("_uniqueContainerName", &LevelsSwitcher::_uniqueContainerName);
    r.Component<LastLevelSceneLoader>("LastLevelSceneLoader").Base<SmartScript>();
    r.Component<HideIfPassedLevelsMoreThan>("HideIfPassedLevelsMoreThan")
        .Base<SmartScript>()
        .Field("_value", &HideIfPassedLevelsMoreThan::_value);
    r.Component<SceneTransitionAnimations>("SceneTransitionAnimations")
        .Base<SmartScript>()
        .Field("_fadeOut", &SceneTransitionAnimations::_fadeOut);
}

} // namespace vesk
