#pragma once

#include "interface/LabelBase.h"

namespace vesk {

/// Shows the number of the level being played (passed levels + 1).
class LevelLabel : public LabelBase {
public:
    /// 999 s: drawn at the start and once more shortly after.
    float UpdateRate() const override { return 999.0f; }
    /// 0.1 s.
    float StartRate() const override { return 0.1f; }

protected:
    /// PassedLevels + 1 of the game's progression database (the stored count without one).
    std::string GetText() override;
};

} // namespace vesk
