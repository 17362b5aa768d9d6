#pragma once

#include "platform/scene/Component.h"

namespace vesk {

/// The device's API level, read once from the build-version record on first use.
class AndroidHelper : public Component {
public:
    /// The API level a current device reports; informational, never used as a fallback.
    static constexpr int DefaultAndroidApiLevel = 31;
    /// Below this API level a device counts as old.
    static constexpr int OldDeviceApiLevel = 26;

    /// The record's SDK_INT clamped to [1, 100]. When the read failed, its error is logged once
    /// and raised again here on every use.
    static int ApiLevel();
    /// ApiLevel() < 26; raises like ApiLevel().
    static bool IsOldDevice();

    /// For tests only: forgets the stored result so the next use reads the record again.
    static void ResetCacheForTests();
};

} // namespace vesk
