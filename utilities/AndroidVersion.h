#pragma once

#include <string>

#include "platform/device/BuildVersion.h"

namespace vesk {

/// The device's build-version record ("android.os.Build$VERSION"), read through the platform's
/// reader (CurrentBuildVersionReader). Every accessor reads the record; a failed read raises Error.
struct AndroidVersion {
    /// The whole record.
    static BuildVersionInfo Read();

    static std::string BASE_OS() { return Read().BASE_OS; }
    static std::string CODENAME() { return Read().CODENAME; }
    static std::string INCREMENTAL() { return Read().INCREMENTAL; }
    static std::string RELEASE() { return Read().RELEASE; }
    static std::string SDK() { return Read().SDK; }
    static std::string SECURITY_PATCH() { return Read().SECURITY_PATCH; }
    static int PREVIEW_SDK_INT() { return Read().PREVIEW_SDK_INT; }
    static int SDK_INT() { return Read().SDK_INT; }

    /// "BASE_OS: …", "CODENAME: …", "INCREMENTAL: …", "PREVIEW_SDK_INT: …", "RELEASE: …", "SDK: …",
    /// "SDK_INT: …", "SECURITY_PATCH: …" joined by line feeds, none after the last.
    static std::string ALL_VERSION();
};

} // namespace vesk
