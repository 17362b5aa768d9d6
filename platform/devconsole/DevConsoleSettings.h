#pragma once

#include <string>

#include "platform/data/Asset.h"

namespace vesk {

/// Who may open the developer console and how: settings/DevConsoleSettings.json, optional.
class DevConsoleSettings : public Asset {
public:
    /// Whether the console may open at all (off in builds handed to players).
    bool enabled = true;
    /// SDL key name that opens and closes the console.
    std::string toggleKey = "`";
    /// Log lines kept for the panel; 1 or more.
    int maxLogLines = 300;
};

} // namespace vesk
