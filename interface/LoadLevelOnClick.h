#pragma once

#include "interface/VeskButtonListener.h"

namespace vesk {

/// A button that opens level `levelNumber` (1..the number of level scenes; another number opens
/// level 1, as the loader reports).
class LoadLevelOnClick : public VeskButtonListener {
public:
    /// The level opened, 1..the number of level scenes.
    int levelNumber = 1;

    /// Loads levelNumber through the scene's loader.
    void OnClick() override;
};

/// A button that opens the level played last (the stored LastSceneNumber, 1 on a fresh install).
class GoRecentLevelOnClick : public VeskButtonListener {
public:
    /// Loads the stored LastSceneNumber through the scene's loader.
    void OnClick() override;
};

} // namespace vesk
