#pragma once

#include <cstddef>
#include <string_view>

namespace vesk {

/// The replacement character that stands in for malformed UTF-8.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

/// Decodes the code point starting at byte `at` of `text` and moves `at` past it. A malformed or
/// cut-off sequence, an overlong form or a surrogate yields kReplacementCharacter and skips one
/// byte, so decoding always advances. `at` must be less than text.size().
char32_t DecodeUtf8(std::string_view text, size_t& at);

} // namespace vesk
