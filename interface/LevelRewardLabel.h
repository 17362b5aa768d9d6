#pragma once

#include <memory>
#include <string>

#include "interface/TrackableValueUI.h"

namespace vesk {

/// Shows the scene level's reward as it stands when the label is enabled.
class LevelRewardLabel : public TrackableValueUI<float> {
public:
    /// Put before the amount.
    std::string _preText;

protected:
    /// A fresh value holding the scene level's Reward now; none when the scene has no level.
    TrackableSource<float> FindTrackable() override;
    /// _preText followed by the rounded whole amount.
    std::string ValueToText(float value) override;
    /// _preText followed by the rounded whole amount.
    std::string FloatToText(float value) override;

private:
    std::unique_ptr<TrackableValue<float>> reward_;
};

} // namespace vesk
