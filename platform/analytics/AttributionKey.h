#pragma once

#include <string>
#include <string_view>

namespace vesk {

/// The install-attribution developer key: a configuration value, never part of the code.
struct AttributionKey {
    /// Environment variable that holds the key; it wins over any settings value.
    static constexpr std::string_view kEnvironmentVariable = "VESK_ATTRIBUTION_KEY";
    /// Characters of a well-formed key (ASCII letters and digits only).
    static constexpr std::size_t kLength = 22;

    /// Whether `key` has the form of a developer key: exactly 22 ASCII letters and digits.
    static bool IsWellFormed(std::string_view key);
    /// A form of `key` safe for the log: its first and last two characters around "…" for keys of
    /// 8 characters or more, only "…" for shorter ones (they would show too much of themselves).
    static std::string Masked(std::string_view key);
    /// The value of VESK_ATTRIBUTION_KEY; empty when it is unset or empty.
    static std::string FromEnvironment();
};

} // namespace vesk
