#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// A boot scene's request to open the last played level: before its first frame it loads level
/// LastSceneNumber through the scene's SceneLoader.
class LastLevelSceneLoader : public SmartScript {
public:
    /// Loads level LastSceneNumber through the SceneLoader found with FindLazy.
    void Start() override;
};

} // namespace vesk
