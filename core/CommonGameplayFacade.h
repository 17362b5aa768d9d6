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
class Scene;

/// The shared services and settings of a scene. Each accessor keeps its own cache of the last
/// scene asked about: a cached service whose object was destroyed, or that belongs to another
/// scene, is found again. Accessors are defined beside the type they return, so each library adds
/// its own. The settings come from the asset database of the scene's engine.
struct CommonGameplayFacade {
    /// The GameplaySettings asset, or nullptr when its file is missing.
    static GameplaySettings* _gameData(const Scene& scene);
    /// The CoreSettings asset, or nullptr when its file is missing.
    static CoreSettings* _coreData(const Scene& scene);
    /// The HapticSettings asset, or nullptr when its file is missing.
    static HapticSettings* _hapticData(const Scene& scene);
    /// The scene's GameStateMachine (found or created through LazySugar::FindLazy).
    static GameStateMachine* _stateMachine(Scene& scene);
    /// The scene's RoutineResolver (found or created through LazySugar::FindLazy).
    static RoutineResolver* _routineResolver(Scene& scene);
    /// The scene's GameProgressionDatabase (found or created through LazySugar::FindLazy).
    static GameProgressionDatabase* _db(Scene& scene);
    /// The scene's SceneLoader (found or created through LazySugar::FindLazy).
    static SceneLoader* _sceneLoader(Scene& scene);
    /// The scene's Level (first active one), or nullptr in a scene that is not a level.
    static Level* _level(Scene& scene);
    /// The scene's Player (found by type), or nullptr in a scene without one.
    static Player* _player(Scene& scene);
    /// The Camera on the object carrying MainCameraMark, or nullptr when there is none (or the
    /// marked object has no camera).
    static Camera* _mainCamera(Scene& scene);
    /// The transforms of every rival of the scene, gathered once per scene at the first use;
    /// entries read as missing once their rival is destroyed.
    static const std::vector<Ref<Transform>>& _enemies(const Scene& scene);
    /// Makes the next _enemies() gather the rivals again: a level built into the running scene
    /// brings its own.
    static void _refreshEnemies();
    /// How many times _refreshEnemies has run; _enemies() gathers again when this changes.
    static std::uint64_t EnemiesRefreshCount();
    /// The scene's FlyingUISpawner (found by type), or nullptr in a scene without one.
    static FlyingUISpawner* _flyingSpawner(Scene& scene);
};

} // namespace vesk
