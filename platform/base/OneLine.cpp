#include "platform/base/OneLine.h"

#include <algorithm>

namespace vesk {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` (1..4), or 0 when it is not one.
size_t SequenceLength(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf; // range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;  // overlong
        if (lead == 0xed) high = 0x9f; // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;  // overlong
        if (lead == 0xf4) high = 0x8f; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

void AppendHex(std::string& out, unsigned char b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0xf];
}

// Appends the shown form of the character at the start of `s` and returns its length in bytes.
size_t AppendShown(std::string& out, std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    switch (c) {
    case '\n': out += "\\n"; return 1;
    case '\r': out += "\\r"; return 1;
    case '\t': out += "\\t"; return 1;
    case '\0': out += "\\0"; return 1;
    default: break;
    }
    if (c < 0x20 || c == 0x7f) {
        AppendHex(out, c);
        return 1;
    }
    const size_t length = SequenceLength(s);
    if (length == 0) {
        AppendHex(out, c);
        return 1;
    }
    // U+0080..U+009F are control codes too (0x9b starts an escape sequence on some terminals).
    if (length == 2 && c == 0xc2 && static_cast<unsigned char>(s[1]) < 0xa0) {
        AppendHex(out, c);
        AppendHex(out, static_cast<unsigned char>(s[1]));
        return 2;
    }
    out.append(s.substr(0, length));
    return length;
}

} // namespace

bool IsOneLine(std::string_view text, size_t limit) {
    if (text.size() > limit) return false;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            ++i;
            continue;
        }
        const size_t length = c < 0x80 ? 0 : SequenceLength(text.substr(i));
        if (length == 0 || (length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0)) return false;
        i += length;
    }
    return true;
}

std::string OneLine(std::string_view text, size_t limit) {
    if (IsOneLine(text, limit)) return std::string(text);
    std::string out;
    out.reserve(std::min(text.size(), limit) + 48);
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        shown.clear();
        const size_t used = AppendShown(shown, text.substr(i));
        if (out.size() + shown.size() > limit) {
            out += "... (" + std::to_string(text.size() - i) + " more bytes cut)";
            return out;
        }
        out += shown;
        i += used;
    }
    return out;
}

} // namespace vesk
