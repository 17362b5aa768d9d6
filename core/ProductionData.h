#pragma once

#include <string>

namespace vesk {

/// Product record for build tooling; nothing reads it while the game runs.
struct ProductionData {
    /// Application name shown on the device; may be empty.
    std::string appName;
    /// Publisher name; may be empty.
    std::string companyName;
    /// Class name used by the build tooling; may be empty.
    std::string className;
    /// Build version number, 1 in a new record.
    int version = 1;
};

} // namespace vesk
