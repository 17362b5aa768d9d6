#pragma once

#include "interface/TrackableValueUI.h"

namespace vesk {

/// Shows the player's money from the game's progression database.
class MoneyLabel : public TrackableValueUI<float> {
public:
    /// Writes "$" after the amount.
    bool _useDollarPostfix = true;

protected:
    /// The database's Money; none when the scene has no database and none may be created.
    TrackableSource<float> FindTrackable() override;
    /// The rounded whole amount, followed by "$" when _useDollarPostfix.
    std::string ValueToText(float value) override;
};

} // namespace vesk
