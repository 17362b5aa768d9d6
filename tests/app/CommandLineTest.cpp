#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace vesk::app {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
    const ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--scene=Showcase", "--fps", "30", "--assets", "/tmp/a", "--save-dir", "/tmp/s"}, "def");
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.scene, "Showcase");
    EXPECT_EQ(r.options.fps, 30.0f);
    EXPECT_EQ(r.options.assets, "/tmp/a");
    EXPECT_EQ(r.options.saveDir, "/tmp/s");
    EXPECT_EQ(ParseCommandLine({}, "def").options.assets, "def");
}

TEST(CommandLine, BadInputNamesTheFlag) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown flag --bogus (see --help)"},
        {{"--frames"}, "--frames needs a value N"},
        {{"--frames", "-1"}, "--frames expects a whole number of frames >= 0, got '-1'"},
        {{"--frames", "12x"}, "--frames expects a whole number of frames >= 0, got '12x'"},
        {{"--fps", "0"}, "--fps expects frames per second in (0, 1000], got '0'"},
        {{"--fps", "nan"}, "--fps expects frames per second in (0, 1000], got 'nan'"},
        {{"--scene", "../../etc/passwd"}, "--scene expects a scene name from assets/scenes, got '../../etc/passwd'"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(ParseCommandLine(c.args, "def").error, c.error);
    }
}

TEST(CommandLine, HelpListsEveryFlag) {
    const std::string help = HelpText();
    for (const char* flag : {"--headless", "--frames N", "--scene NAME", "--fps F", "--assets DIR", "--save-dir DIR", "--help"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

} // namespace
} // namespace vesk::app
