#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

/// The most bytes of text an error or log line keeps before the note of how much was cut.
inline constexpr size_t kMaxLineLength = 1000;

/// `text` made one line that shows on a terminal as it is: newline, carriage return, tab and NUL
/// become \n, \r, \t and \0, the other control bytes (C0, DEL, C1 code points) and bytes that are
/// no UTF-8 become \xHH; text beyond `limit` bytes is cut at a whole character, with a note of the
/// bytes cut. Backslashes and valid UTF-8 stay as they are.
std::string OneLine(std::string_view text, size_t limit = kMaxLineLength);

/// Whether OneLine would return `text` unchanged.
bool IsOneLine(std::string_view text, size_t limit = kMaxLineLength);

} // namespace vesk
