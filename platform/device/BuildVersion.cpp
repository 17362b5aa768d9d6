/*
 * Fills a build-version record from the host system and keeps the process-wide reader, which
 * starts as that desktop version and can be replaced through the returned reference.
 */
#include "platform/device/BuildVersion.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <string>

#include "platform/base/Error.h"

namespace vesk {

namespace {
// The API level a desktop build reports: what the game treats as a current device.
constexpr int kDesktopApiLevel = 31;
} // namespace

BuildVersionInfo ReadDesktopBuildVersion() {
    BuildVersionInfo info;
    utsname u{};
    // If uname fails, these three strings stay empty.
    if (uname(&u) == 0) {
        info.BASE_OS = u.sysname;
        info.INCREMENTAL = u.version;
        info.RELEASE = u.release;
    }
    info.CODENAME = "REL";
    info.SDK_INT = kDesktopApiLevel;
    // An empty variable counts as unset.
    if (const char* env = std::getenv("VESK_SDK_INT"); env && *env) {
        char* end = nullptr;
        const long v = std::strtol(env, &end, 10);
        // Parsing must reach the end of the text: "31" passes, "31x" throws.
        if (*end != '\0') throw Error(std::string("VESK_SDK_INT is not an integer: ") + env);
        info.SDK_INT = static_cast<int>(v);
    }
    info.SDK = std::to_string(info.SDK_INT);
    return info;
}

BuildVersionReader& CurrentBuildVersionReader() {
    static BuildVersionReader reader = ReadDesktopBuildVersion;
    return reader;
}

} // namespace vesk
