#pragma once

#include <string>

namespace vesk {

/// The number forms the interface labels print.
struct NumberText {
    /// `value` rounded half to even and written as a whole number ("62" for 62.5, "-3" for -2.5);
    /// infinities and NaN are written as "inf", "-inf" and "nan".
    static std::string Whole(float value);
    /// The shortest text that reads back as `value` ("1.5", "2", "0.1", "1e+20").
    static std::string General(float value);
};

} // namespace vesk
