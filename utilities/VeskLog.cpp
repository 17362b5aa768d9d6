/*
 * Wraps a message in a rich-text colour tag and sends it to the engine log as one info line.
 */
#include "utilities/VeskLog.h"

#include <string>

#include "platform/log/Log.h"

namespace vesk {

void VeskLog::PrintColored(std::string_view message, std::string_view color) {
    std::string line;
    // 17 covers the fixed text: 7 for "<color=", 1 for a possible '#', 1 for '>' and 8 for
    // "</color>".
    line.reserve(message.size() + color.size() + 17);
    line += "<color=";
    if (color.find('#') == std::string_view::npos) line += '#';
    line += color;
    line += '>';
    line += message;
    line += "</color>";
    Log::Info(line);
}

void VeskLog::PrintRed(std::string_view message) { PrintColored(message, Red); }
void VeskLog::PrintGray(std::string_view message) { PrintColored(message, GrayColor); }
void VeskLog::PrintOrange(std::string_view message) { PrintColored(message, OrangeColor); }
void VeskLog::PrintBlue(std::string_view message) { PrintColored(message, BlueColor); }

} // namespace vesk
