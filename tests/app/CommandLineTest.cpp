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

TEST(CommandLine, ReadsLevelLoopFlags) {
    const ParseResult r = ParseCommandLine({"--autoplay", "--levels", "3", "--json", "--level-time-limit=90.5"}, "def");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.levels, 3);
    EXPECT_TRUE(r.options.json);
    EXPECT_EQ(r.options.levelTimeLimit, 90.5f);
    const Options defaults = ParseCommandLine({}, "def").options;
    EXPECT_FALSE(defaults.levels.has_value());
    EXPECT_FALSE(defaults.json);
    EXPECT_EQ(defaults.levelTimeLimit, 180.0f);
}

TEST(CommandLine, ReadsDisplayFlags) {
    const ParseResult r = ParseCommandLine({"--width", "640", "--height=360", "--fullscreen", "--screenshot", "/tmp/shot.png"}, "def");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.width, 640);
    EXPECT_EQ(r.options.height, 360);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_EQ(r.options.screenshot, "/tmp/shot.png");
    EXPECT_FALSE(r.options.fpsGiven);
    EXPECT_TRUE(ParseCommandLine({"--fps", "30"}, "def").options.fpsGiven);
    // The pixel limit of a screenshot leaves a window alone.
    EXPECT_EQ(ParseCommandLine({"--screenshot", "a.png", "--width", "8192", "--height", "4096"}, "def").error, "");
    EXPECT_EQ(ParseCommandLine({"--width", "16384", "--height", "16384"}, "def").error, "");

    const Options defaults = ParseCommandLine({}, "def").options;
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    EXPECT_FALSE(defaults.fullscreen);
    EXPECT_FALSE(defaults.screenshot.has_value());
    EXPECT_FALSE(defaults.recordAudio.has_value());
    EXPECT_EQ(ParseCommandLine({"--headless", "--record-audio", "/tmp/run.wav"}, "def").options.recordAudio, "/tmp/run.wav");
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
        {{"--width", "0"}, "--width expects pixels in 1..16384, got '0'"},
        {{"--height", "20000"}, "--height expects pixels in 1..16384, got '20000'"},
        {{"--width", "wide"}, "--width expects pixels in 1..16384, got 'wide'"},
        {{"--screenshot="}, "--screenshot expects a PNG file"},
        {{"--fullscreen=1"}, "--fullscreen takes no value"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--screenshot needs at least one frame (--frames N with N >= 1)"},
        {{"--screenshot", "a.png", "--width", "16384", "--height", "16384"}, "--screenshot renders at most 33554432 pixels (8192x4096), got 16384x16384"},
        {{"--screenshot", "a.png", "--width", "8193", "--height", "4096"}, "--screenshot renders at most 33554432 pixels (8192x4096), got 8193x4096"},
        {{"--levels", "3"}, "--levels needs --autoplay (the bot plays the levels)"},
        {{"--headless", "--record-audio="}, "--record-audio expects a WAV file"},
        {{"--record-audio", "a.wav"}, "--record-audio needs --headless or --screenshot (a window plays its sound on the sound device)"},
        {{"--autoplay", "--levels", "0"}, "--levels expects a number of levels in 1..100000, got '0'"},
        {{"--autoplay", "--json"}, "--json needs --levels N (it sums up the levels played)"},
        {{"--autoplay", "--levels", "2", "--level-time-limit", "0"}, "--level-time-limit expects game seconds in (0, 86400], got '0'"},
        {{"--autoplay", "--levels", "2", "--level-time-limit", "inf"}, "--level-time-limit expects game seconds in (0, 86400], got 'inf'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(ParseCommandLine(c.args, "def").error, c.error);
    }
}

TEST(CommandLine, HelpListsEveryFlag) {
    const std::string help = HelpText();
    for (const char* flag : {"--headless", "--frames N", "--scene NAME", "--fps F", "--assets DIR", "--save-dir DIR", "--width W", "--height H", "--fullscreen", "--screenshot FILE", "--record-audio FILE", "--help"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

} // namespace
} // namespace vesk::app
