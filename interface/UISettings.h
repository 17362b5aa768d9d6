#pragma once

#include "core/SingletonData.h"

namespace vesk {

/// Level windows: how long after the end of a level its finish window opens
/// (settings/UISettings.json).
class UISettings : public SingletonData<UISettings> {
public:
    /// Seconds after a win before the win window opens.
    float winWindowOpenDelay = 1.0f;
    /// Seconds after a loss before the lose window opens.
    float loseWindowOpenDelay = 1.0f;
};

} // namespace vesk
