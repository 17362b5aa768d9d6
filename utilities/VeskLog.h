#pragma once

#include <string_view>

namespace vesk {

/// Coloured info lines in the engine log (rich-text colour tags).
struct VeskLog {
    // Six-digit hexadecimal RGB, without the leading "#".
    static constexpr std::string_view Red = "E22121";
    static constexpr std::string_view GrayColor = "666666";
    static constexpr std::string_view OrangeColor = "ffb300";
    static constexpr std::string_view BlueColor = "1982c4";
    static constexpr std::string_view YellowColor = "ffca3a";
    static constexpr std::string_view GreenColor = "8ac926";

    /// Writes the info line "<color=" colour ">" message "</color>"; a colour with no "#" anywhere
    /// in it gets one in front.
    static void PrintColored(std::string_view message, std::string_view color);
    /// PrintColored in Red, GrayColor, OrangeColor or BlueColor.
    static void PrintRed(std::string_view message);
    static void PrintGray(std::string_view message);
    static void PrintOrange(std::string_view message);
    static void PrintBlue(std::string_view message);
};

} // namespace vesk
