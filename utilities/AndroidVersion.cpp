/*
 * Fetches the build-version record through the platform's current reader and lays it out as
 * labelled text.
 */
#include "utilities/AndroidVersion.h"

#include "platform/base/Error.h"

namespace vesk {

BuildVersionInfo AndroidVersion::Read() {
    const BuildVersionReader& reader = CurrentBuildVersionReader();
    if (!reader) throw Error("no build-version reader is set");
    return reader();
}

std::string AndroidVersion::ALL_VERSION() {
    // One read supplies all eight lines, so they describe the same record; the single-field
    // accessors would read it again for each.
    const BuildVersionInfo info = Read();
    return "BASE_OS: " + info.BASE_OS +
           "\nCODENAME: " + info.CODENAME +
           "\nINCREMENTAL: " + info.INCREMENTAL +
           "\nPREVIEW_SDK_INT: " + std::to_string(info.PREVIEW_SDK_INT) +
           "\nRELEASE: " + info.RELEASE +
           "\nSDK: " + info.SDK +
           "\nSDK_INT: " + std::to_string(info.SDK_INT) +
           "\nSECURITY_PATCH: " + info.SECURITY_PATCH;
}

} // namespace vesk
