#pragma once

#include "interface/TrackableValueUI.h"

namespace vesk {

/// Shows the scene level's reward multiplier ("x1.5").
class LevelMultiplierLabel : public TrackableValueUI<float> {
protected:
    /// The scene level's RewardMultiplier; none when the scene has no level.
    TrackableSource<float> FindTrackable() override;
    /// "x" followed by the value in the general number form.
    std::string ValueToText(float value) override;
};

} // namespace vesk
