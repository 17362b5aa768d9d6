/*
 * Checks the coloured print helpers by capturing the log and comparing whole lines. A message is
 * wrapped in a color tag and logged at Info level, and the named prints do the same with a fixed
 * colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"
#include "utilities/VeskLog.h"

namespace vesk {
namespace {

TEST(VeskLogTest, PrintColoredPutsHashInFrontOnlyWhenTheColourHasNone) {
    struct Case {
        std::string color, line;
    };
    const std::vector<Case> cases = {
        {"ff0000", "<color=#ff0000>x</color>"},
        {"#ff0000", "<color=#ff0000>x</color>"},
        {"ff#0000", "<color=ff#0000>x</color>"}, // a "#" anywhere counts
        {"", "<color=#>x</color>"},
    };
    for (const Case& c : cases) {
        // A capture per case, so the log holds one line when it is read and index 0 is the line of
        // this case.
        test::LogCapture log;
        VeskLog::PrintColored("x", c.color);
        ASSERT_EQ(log.Lines().size(), 1u) << c.color;
        EXPECT_EQ(log.Lines()[0].first, LogLevel::Info);
        EXPECT_EQ(log.Lines()[0].second, c.line);
    }
}

TEST(VeskLogTest, NamedPrintsUseTheirColours) {
    test::LogCapture log;
    VeskLog::PrintRed("a");
    VeskLog::PrintGray("b");
    VeskLog::PrintOrange("c");
    VeskLog::PrintBlue("d");
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Info, "<color=#E22121>a</color>"},
        {LogLevel::Info, "<color=#666666>b</color>"},
        {LogLevel::Info, "<color=#ffb300>c</color>"},
        {LogLevel::Info, "<color=#1982c4>d</color>"},
    };
    EXPECT_EQ(log.Lines(), expected);
}

} // namespace
} // namespace vesk
