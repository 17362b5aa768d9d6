/*
 * Checks, masks and reads the developer key with stateless functions, so a caller can judge or log
 * a key without holding an object.
 */
#include "platform/analytics/AttributionKey.h"

#include <algorithm>
#include <cstdlib>

namespace vesk {

bool AttributionKey::IsWellFormed(std::string_view key) {
    // Not std::isalnum: it follows the C locale and would pass accented letters in some of them.
    const auto alphanumeric = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    return key.size() == kLength && std::all_of(key.begin(), key.end(), alphanumeric);
}

std::string AttributionKey::Masked(std::string_view key) {
    constexpr std::string_view kEllipsis = "…";
    constexpr std::size_t kShown = 2;
    constexpr std::size_t kShortestShown = 8;
    // At 8 characters the four shown are half the key: "ABCDEFGH" gives "AB…GH", while "ABCDEFG"
    // gives only "…".
    if (key.size() < kShortestShown) return std::string(kEllipsis);
    std::string masked(key.substr(0, kShown));
    masked += kEllipsis;
    masked += key.substr(key.size() - kShown);
    return masked;
}

std::string AttributionKey::FromEnvironment() {
    const char* value = std::getenv(std::string(kEnvironmentVariable).c_str());
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return value ? std::string(value) : std::string();
}

} // namespace vesk
