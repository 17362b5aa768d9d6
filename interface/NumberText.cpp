#include "interface/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    value += 0.0f; // -0 reads as 0
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // The fewest significant digits that read back as the value, rounded to nearest by printf.
    // This is done by hand because not every C++ library the game is built with has a
    // floating-point std::to_chars; the text is the same as that function's.
    char scientific[32];
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    const std::string sci = scientific;
    const std::size_t mark = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < mark; ++i)
        if (sci[i] != '.') digits += sci[i];
    const int exponent = std::atoi(sci.c_str() + mark + 1);
    const int count = static_cast<int>(digits.size());

    // Scientific form: one digit before the point, an exponent of at least two digits.
    std::string shortSci = negative ? "-" : "";
    shortSci += digits[0];
    if (count > 1) {
        shortSci += '.';
        shortSci.append(digits, 1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    shortSci += tail;

    // Fixed form: the same digits with the point moved.
    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (exponent >= count - 1) {
        // A whole number is written with all its digits, exactly, as to_chars does.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        fixed = whole;
    } else {
        fixed += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    // The shorter of the two, fixed on a tie.
    return fixed.size() <= shortSci.size() ? fixed : shortSci;
}

} // namespace vesk
