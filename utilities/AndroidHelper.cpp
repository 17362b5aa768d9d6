/*
 * Keeps the outcome of the first API level read, value or exception, in one shared static record
 * that later calls answer from. IsOldDevice goes through ApiLevel, so it raises the same stored
 * error.
 */
#include "utilities/AndroidHelper.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "platform/log/Log.h"
#include "utilities/AndroidVersion.h"

namespace vesk {

namespace {

struct ApiLevelState {
    std::optional<int> level;
    std::exception_ptr error;
};

ApiLevelState& State() {
    static ApiLevelState state;
    return state;
}

int ReadOnce() {
    ApiLevelState& s = State();
    // Checked before the level, so a failed read is neither repeated nor logged again.
    if (s.error) std::rethrow_exception(s.error);
    if (!s.level) {
        try {
            // A reported 0 becomes 1, and 150 becomes 100.
            s.level = std::clamp(AndroidVersion::SDK_INT(), 1, 100);
        } catch (const std::exception& e) {
            Log::Error(std::string("AndroidHelper: reading the device API level failed: ") + e.what());
            s.error = std::current_exception();
            throw;
        }
    }
    return *s.level;
}

} // namespace

int AndroidHelper::ApiLevel() { return ReadOnce(); }

bool AndroidHelper::IsOldDevice() { return ApiLevel() < OldDeviceApiLevel; }

void AndroidHelper::ResetCacheForTests() { State() = {}; }

} // namespace vesk
