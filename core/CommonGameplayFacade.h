#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Object.h"

namespace vesk {

class CoreSettings;
class GameplaySettings;
class HapticSettings;
class GameStateMachine;
class RoutineResolver;
class GameProgressionDatabase;
class SceneLoader;
class Level;
class Player;
class FlyingUISpawner;
class Transform;
class Camera;

/// The shared services and settings of the running scene. Each accessor keeps its own cache,
/// which outlives scene loads: a cached service whose object was destroyed is found again.
/// Accessors are defined beside the type they return, so each library adds its own.
struct CommonGameplayFacade {
    /// The GameplaySettings asset, or nullptr when its file is missing.
    static GameplaySettings* _gameData();
    /// The CoreSettings asset, or nullptr when its file is missing.
    static CoreSettings* _coreData();
    /// The HapticSettings asset, or nullptr when its file is missing.
    static HapticSettings* _hapticData();
    /// The scene's GameStateMachine (found or created through LazySugar::FindLazy).
    static GameStateMachine* _stateMachine();
    /// The scene's RoutineResolver (found or created through LazySugar::FindLazy).
    static RoutineResolver* _routineResolver();
    /// The scene's GameProgressionDatabase (found or created through LazySugar::FindLazy).
    static GameProgressionDatabase* _db();
    /// The scene's SceneLoader (found or created through LazySugar::FindLazy).
    static SceneLoader* _sceneLoader();
    /// The scene's Level (first active one), or nullptr in a scene that is not a level.
    static Level* _level();
    /// The scene's Player (found by type), or nullptr in a scene without one.
    static Player* _player();
    /// The Camera on the object carrying MainCameraMark, or nullptr when there is none (or the
    /// marked object has no camera).
    static Camera* _mainCamera();
    /// The transforms of every rival of the scene, gathered once per scene at the first use;
    /// entries read as missing once their rival is destroyed.
    static const std::vector<Ref<Transform>>& _enemies();
    /// Makes the next _enemies() gather the rivals again: a level built into the running scene
    /// brings its own.
    static void _refreshEnemies();
    /// How many times _refreshEnemies has run; _enemies() gathers again when this changes.
    static std::uint64_t EnemiesRefreshCount();
    /// The scene's FlyingUISpawner (found by type), or nullptr in a scene without one.
    static FlyingUISpawner* _flyingSpawner();
};

} // namespace vesk
