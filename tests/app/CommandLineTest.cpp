/*
 * Checks the command line in three stages: ParseCommandLine on argument lists, CheckPaths on the
 * paths of options that parsed, and the whole game started as a child process. The first two
 * report through a string that is empty on success, and their tables compare the full text, so
 * rewording a message means changing the rows here. The last stage reads the child's exit status
 * and standard error, and looks for part of the message as well as its form.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "platform/base/OneLine.h"

extern char** environ;

namespace vesk::app {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
    // Both spellings are accepted, the value as the next argument and the value after an equals
    // sign, and they may be mixed in one call.
    const ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--scene=Showcase", "--fps", "30", "--assets", "/tmp/a", "--save-dir", "/tmp/s"}, "def");
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.scene, "Showcase");
    EXPECT_EQ(r.options.fps, 30.0f);
    EXPECT_EQ(r.options.assets, "/tmp/a");
    EXPECT_EQ(r.options.saveDir, "/tmp/s");
    // The second argument is the assets folder to use when no --assets is given.
    EXPECT_EQ(ParseCommandLine({}, "def").options.assets, "def");
}

TEST(CommandLine, ReadsLevelLoopFlags) {
    // These flags depend on one another: --levels is refused without --autoplay, and --json
    // without --levels. The list has to keep all three to parse.
    const ParseResult r = ParseCommandLine({"--autoplay", "--levels", "3", "--json", "--level-time-limit=90.5"}, "def");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.levels, 3);
    EXPECT_TRUE(r.options.json);
    EXPECT_EQ(r.options.levelTimeLimit, 90.5f);
    const Options defaults = ParseCommandLine({}, "def").options;
    // `levels` is optional, so leaving the flag out can be told apart from any number.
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
    // fpsGiven records whether the flag was present, since the value alone cannot tell a default
    // rate from the same rate asked for.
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
    // Many rows sit on an edge. 8193 x 4096 is 33558528 pixels, 4096 over the limit. 4294967299 is
    // 2^32 + 3 and would turn into a valid 3 if it were cut to 32 bits. 1e-50 is above zero as
    // text but becomes 0 as a float, outside the half-open range. "12x" and "1e3" show that the
    // whole text must be digits, not just its beginning.
    const struct {
        // An argument that is itself a flag is not taken as the value of the flag before it, so
        // "--save-dir --headless" lacks a value. "-1" and "-5" are taken as values and then fail
        // the range. Repeating a flag is an error in either spelling, even with the same value.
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
        {{""}, "an empty argument where a flag was expected (see --help)"},
        {{"--headless", "-h"}, "unknown flag -h (see --help)"},
        {{"--frames", "99999999999999999999"}, "--frames expects a whole number of frames >= 0, got '99999999999999999999'"},
        {{"--frames", "1e3"}, "--frames expects a whole number of frames >= 0, got '1e3'"},
        {{"--width", "-5"}, "--width expects pixels in 1..16384, got '-5'"},
        {{"--fps", ""}, "--fps expects frames per second in (0, 1000], got ''"},
        {{"--fps", "1e-50"}, "--fps expects frames per second in (0, 1000], got '1e-50'"},
        {{"--autoplay", "--levels", "4294967299"}, "--levels expects a number of levels in 1..100000, got '4294967299'"},
        {{"--assets", ""}, "--assets expects a folder"},
        {{"--save-dir="}, "--save-dir expects a folder"},
        {{"--save-dir", "--headless"}, "--save-dir needs a value DIR"},
        {{"--scene", "--frames", "3"}, "--scene needs a value NAME"},
        {{"--frames", "1", "--frames=2"}, "--frames is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--save-dir", "/tmp/a", "--save-dir", "/tmp/b"}, "--save-dir is given twice"},
    };
    for (const auto& c : cases) {
        // Names the row by its first argument, so every row needs at least one, even if it is
        // empty.
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(ParseCommandLine(c.args, "def").error, c.error);
    }
}

TEST(CommandLine, HelpListsEveryFlag) {
    const std::string help = HelpText();
    for (const char* flag : {"--headless", "--frames N", "--scene NAME", "--fps F", "--assets DIR", "--save-dir DIR", "--width W", "--height H", "--fullscreen", "--screenshot FILE", "--record-audio FILE", "--help"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

// A throw-away folder holding a file, a folder named save.db inside a save folder, and a link loop.
class PathFlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() / ("vesk-pathflags-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left behind.
        std::filesystem::remove_all(dir);
        // Makes save.db a folder, in the very place where a save file is expected.
        std::filesystem::create_directories(dir / "saves/save.db");
        std::ofstream(dir / "file") << "x";
        // The link target is relative to the link's own folder, so the link points to itself and
        // resolving it never ends.
        std::filesystem::create_symlink("loop", dir / "loop");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string At(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(PathFlagsTest, PathsThatCannotServeAreNamed) {
    const struct {
        std::vector<std::string> args;
        // Empty where the paths are accepted. A save folder may be missing, as "fresh" is, while
        // an assets folder has to exist.
        std::string error;
    } cases[] = {
        {{"--save-dir", At("fresh")}, ""},
        {{"--save-dir", At("."), "--screenshot", At("shot.png")}, ""},
        {{"--assets", At("none")}, "--assets: no folder " + At("none")},
        {{"--assets", At("file")}, "--assets: " + At("file") + " is a file, not a folder"},
        {{"--assets", At("loop")}, "--assets: " + At("loop") + " is a symbolic link loop"},
        {{"--save-dir", At("file")}, "--save-dir: " + At("file") + " is a file, not a folder"},
        {{"--save-dir", At("saves")}, "--save-dir: " + At("saves") + "/save.db is a folder, not a file"},
        {{"--save-dir", At("loop")}, "--save-dir: " + At("loop") + " is a symbolic link loop"},
        {{"--screenshot", At(".")}, "--screenshot: " + At(".") + " is a folder, not a file"},
        {{"--screenshot", At("none/shot.png")}, "--screenshot: no folder " + At("none") + " to write into"},
        {{"--screenshot", At("file/shot.png")}, "--screenshot: no folder " + At("file") + " to write into"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> args = c.args;
        // Rows about other flags get an existing assets folder, so that the default "def" cannot
        // decide the result. The test looks at the front only, so a row about --assets must begin
        // with it.
        if (args.front() != "--assets") args.insert(args.end(), {"--assets", dir.string()});
        const ParseResult parsed = ParseCommandLine(args, "def");
        // These paths are well formed as arguments; any complaint has to come from CheckPaths, not
        // from the parser.
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(CheckPaths(parsed.options), c.error);
    }
}

// What a run of the game printed on standard error, and how it ended.
struct GameRun {
    // The exit status, or 128 plus the signal number if a signal ended the run, as shells report
    // it. It stays -1 if the game could not be started or waited for.
    int status = -1;
    std::string errors;
};

// Starts the game, waits for it to end and returns what it wrote to standard error. `environment`
// is the child's whole environment: nothing is inherited from the test process, so a row without
// HOME really runs without it.
GameRun RunGame(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    std::vector<char*> argv{const_cast<char*>(VESK_RIDE_BINARY)};
    // argv and envp borrow the characters of the caller's strings, which outlive the spawn. The
    // casts only satisfy the signature of posix_spawn, which does not write through these
    // pointers.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn finds the end of both arrays by a null pointer.
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is thrown away, so that only standard error is judged. The next action puts
    // the pipe's write end in the place of descriptor 2.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VESK_RIDE_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    GameRun run;
    char buffer[4096];
    // Read before waiting: a child that fills the pipe would block for ever if nobody emptied it.
    // The loop ends when the last write end is closed, which is why the parent closes its own copy
    // first.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) run.errors.append(buffer, static_cast<size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    // posix_spawn returns an error number instead of setting errno, and `pid` means something only
    // when it returned 0.
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Every bad command line or environment ends the game at once with exit status 2 and one line
// on standard error: no crash, no run on a silent default, no raw control bytes, bounded length.
TEST_F(PathFlagsTest, TheGameRefusesBadCommandLinesInOneLine) {
    const std::string save = At("save");
    const std::string home = "HOME=" + At("home");
    // A complete one-frame run that is valid by itself, so the arguments added by withHeadless are
    // the only reason for a refusal.
    const std::string headless[] = {"--headless", "--frames", "1", "--save-dir", save};
    const auto withHeadless = [&](std::vector<std::string> more) {
        std::vector<std::string> args(std::begin(headless), std::end(headless));
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> environment;
        std::string says; // part of the line
    } cases[] = {
        {{"--bogus"}, {home}, "unknown flag --bogus"},
        {{""}, {home}, "an empty argument"},
        {{"--frames"}, {home}, "--frames needs a value N"},
        {{"--frames", "many"}, {home}, "got 'many'"},
        {{"--frames", "-1"}, {home}, "got '-1'"},
        {{"--frames", "99999999999999999999"}, {home}, "got '99999999999999999999'"},
        {{"--width", "0"}, {home}, "--width expects pixels"},
        {{"--fps", ""}, {home}, "--fps expects frames per second"},
        {{"--frames", "1", "--frames", "1"}, {home}, "--frames is given twice"},
        {{"--save-dir", "--headless"}, {home}, "--save-dir needs a value DIR"},
        {{"--sc\xffne\n"}, {home}, "unknown flag --sc\\xffne\\n"},
        {{"--frames", "\x1b[2J"}, {home}, "got '\\x1b[2J'"},
        {withHeadless({"--scene", "\xff\x1b]0;title\x07\nNext"}), {home}, "scenes/\\xff\\x1b]0;title\\x07\\nNext.json: no such scene"},
        {withHeadless({"--scene", std::string(20000, 's')}), {home}, "more bytes cut"},
        {{"--headless", "--frames", "1", "--save-dir", At("file")}, {home}, "is a file, not a folder"},
        {{"--headless", "--frames", "1", "--save-dir", At("saves")}, {home}, "save.db is a folder, not a file"},
        {{"--headless", "--frames", "1", "--assets", At("file")}, {home}, "--assets: " + At("file") + " is a file"},
        {{"--headless", "--screenshot", dir.string()}, {home}, "--screenshot: " + dir.string() + " is a folder"},
        {{"--headless", "--frames", "1", "--scene", "Empty"}, {"XDG_DATA_HOME=" + At("file"), home}, "cannot create the save folder"},
        {{"--headless", "--frames", "1", "--scene", "Empty"}, {}, "no save directory: neither XDG_DATA_HOME nor HOME is set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OneLine(c.says));
        const GameRun run = RunGame(c.args, c.environment);
        EXPECT_EQ(run.status, 2);
        // Has to stop the row here when there is no output: size() - 1 in the next check would
        // wrap around on an empty string.
        ASSERT_FALSE(run.errors.empty());
        // find gives the first line break, so being equal to the last position means there is
        // exactly one, at the very end.
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << OneLine(run.errors);
        // The closing line break is taken off first, as it would count against the rule. The extra
        // 100 leave room around a message already cut to kMaxLineLength.
        EXPECT_TRUE(IsOneLine(run.errors.substr(0, run.errors.size() - 1), kMaxLineLength + 100)) << OneLine(run.errors);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << OneLine(run.errors);
    }
    // A value from the environment that the game quotes reaches the terminal escaped.
    const GameRun keyed = RunGame({"--headless", "--frames", "1", "--scene", "Empty", "--save-dir", save},
                                  {home, "VESK_ATTRIBUTION_KEY=\x1b[2J\x1b]0;title\x07\nkey\x1b"});
    // Unlike the rows above this run is valid and ends normally; the odd key is only mentioned.
    // The text must hold the escaped spelling and no raw escape byte anywhere.
    EXPECT_EQ(keyed.status, 0);
    EXPECT_NE(keyed.errors.find("developer key (\\x1b"), std::string::npos) << OneLine(keyed.errors);
    EXPECT_EQ(keyed.errors.find('\x1b'), std::string::npos) << OneLine(keyed.errors);
}

} // namespace
} // namespace vesk::app
