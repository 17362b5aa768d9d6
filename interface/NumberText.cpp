#include "interface/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "utilities/VeskMath.h"

namespace vesk {

std::string NumberText::Whole(float value) {
    // Adding 0 turns a rounded -0 into 0; %.0f prints any whole float exactly.
    const float rounded = VeskMath::Round(value) + 0.0f;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", rounded);
    return digits;
}

std::string NumberText::General(float value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value + 0.0f);
    return std::string(digits, result.ptr);
}

} // namespace vesk
