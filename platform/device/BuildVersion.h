#pragma once

#include <functional>
#include <string>

namespace vesk {

/// The static fields of the device's build-version record.
struct BuildVersionInfo {
    std::string BASE_OS;
    std::string CODENAME;
    std::string INCREMENTAL;
    std::string RELEASE;
    std::string SDK;
    std::string SECURITY_PATCH;
    int PREVIEW_SDK_INT = 0;
    int SDK_INT = 0;
};

/// Reads the build-version record of the device; throws Error when it cannot be read.
using BuildVersionReader = std::function<BuildVersionInfo()>;

/// The reader in use. On a desktop it describes the host system (uname) with the API level the
/// game assumes off-device; VESK_SDK_INT overrides that level.
BuildVersionReader& CurrentBuildVersionReader();
BuildVersionInfo ReadDesktopBuildVersion();

} // namespace vesk
