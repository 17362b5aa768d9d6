#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vesk {

enum class LogLevel { Debug, Info, Warning, Error };

/// The engine log. Messages may carry rich-text tags (<color=#RRGGBB>, <b>, <i>, <size=N>): on a
/// terminal they become ANSI colours, elsewhere they are stripped. Every line is made one line
/// of bounded length with control bytes escaped (OneLine) before sinks and the console see it.
class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view message)>;

    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Debug lines are dropped unless enabled (off by default).
    static void SetDebugEnabled(bool enabled);
    /// Whether debug lines are kept; callers skip building a debug message when not.
    static bool DebugEnabled();
    /// Whether lines go to stdout/stderr (on by default); sinks get every line regardless.
    static void SetConsoleEnabled(bool enabled);

    /// Adds a receiver of every line (the one-line message, tags kept); returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    /// The message with its rich-text tags turned into ANSI escape sequences.
    static std::string ToTerminal(std::string_view message);
    /// The message with its rich-text tags removed.
    static std::string StripTags(std::string_view message);
};

} // namespace vesk
