/*
 * Turns the argument list into Options, checks the paths those options name, and builds the help
 * text. One flag table drives both the parser, which learns from it the names and whether a value
 * follows, and the help. Parsing works on strings alone and checks each value, then how the flags
 * fit together; CheckPaths asks the file system afterwards. Its input belongs to a parse that gave
 * no error, because a refused one leaves the options half filled. Failures travel as text for the
 * user, and an empty text from CheckPaths means no objection.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace vesk::app {
namespace {

// A non-null value makes the parser demand a value for the flag; the same word is the placeholder
// in the help and in the "needs a value" message.
struct Flag {
    const char* name;
    const char* value; // nullptr for a switch
    const char* help;
};

// The row order is the order of the help. A new row also needs its branch in ParseCommandLine:
// without one the flag is accepted and does nothing.
const Flag kFlags[] = {
    {"--headless", nullptr, "run without a window, with a fixed frame time and no sleeping"},
    {"--autoplay", nullptr, "a bot rides for the player; without --frames the run ends at the finish, printing the time and place"},
    {"--frames", "N", "run N frames, then quit"},
    {"--scene", "NAME", "load assets/scenes/NAME.json instead of the first scene of the build list"},
    {"--fps", "F", "frames per second: of a headless run (default 60), or the window's pace (default: the display's)"},
    {"--width", "W", "window or screenshot width in pixels (default 1280)"},
    {"--height", "H", "window or screenshot height in pixels (default 720)"},
    {"--fullscreen", nullptr, "open the window over the whole desktop"},
    {"--screenshot", "FILE", "render the last of the --frames (default 1) offscreen into the PNG FILE, then quit"},
    {"--record-audio", "FILE", "with --headless or --screenshot: write what the game plays to the WAV FILE at the end"},
    {"--assets", "DIR", "read assets from DIR"},
    {"--save-dir", "DIR", "keep save.db in DIR (default: $XDG_DATA_HOME/vesk-ride or ~/.local/share/vesk-ride)"},
    {"--levels", "N", "with --autoplay: play N levels through the whole loop (start, ride, finish, claim, next level), then quit"},
    {"--json", nullptr, "with --levels: end the output with one line of JSON summing up the levels played"},
    {"--level-time-limit", "S", "with --levels: end a level still running after S game seconds (default 180) as a timeout"},
    {"--help", nullptr, "show this text"},
};

// The largest window or screenshot side accepted.
constexpr long kMaxPixels = 16384;
// The most pixels a screenshot renders (8192 x 4096; 8K UHD fits), which takes about 0.65 GB and
// 3 s: the largest sides together (16384 x 16384) would take 4.4 GB and 20 s.
constexpr long kMaxScreenshotPixels = 8192L * 4096L;
// The most levels one run plays, and the longest level time limit (a day of game time).
constexpr long kMaxLevels = 100000;
constexpr float kMaxLevelSeconds = 86400.0f;

// Accepts a number only when strtol consumes the whole string: "12x" stops at the x and fails. The
// empty string is refused first because strtol would stop at its terminator and pass it as 0.
// errno is cleared because strtol sets it on overflow but never resets it. `out` is written even
// on failure, so use it only after true.
bool ParseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// Works like ParseLong, with one more check: strtof also reads "inf" and "nan". A NaN would slip
// through the callers' range tests, since both f <= 0 and f > 1000 are false for it.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

} // namespace

// Stops at the first bad argument and returns its message in r.error. `args` must not hold the
// program's name, which would be refused as an unknown flag. --help only sets its option, so a
// mistake elsewhere on the line still gives an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::string& defaultAssets) {
    ParseResult r;
    r.options.assets = defaultAssets;
    // Holds table rows, not the typed text, so "--fps=30 --fps 60" counts as the same flag given
    // twice.
    std::set<const Flag*> given;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first '=' only, so "--assets=a=b" gives the value "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            // Kept apart from the value because "--headless=" has an empty value and must still be
            // refused as a switch with one.
            hasValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : kFlags)
            if (arg == f.name) flag = &f;
        if (!flag) {
            r.error = arg.empty() ? "an empty argument where a flag was expected (see --help)"
                                  : "unknown flag " + arg + " (see --help)";
            return r;
        }
        // A second value would silently replace the first: say so instead.
        if (!given.insert(flag).second) {
            r.error = arg + " is given twice";
            return r;
        }
        if (flag->value && !hasValue) {
            // "--save-dir --headless" forgot the folder; it does not name a folder "--headless".
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                r.error = arg + " needs a value " + flag->value;
                return r;
            }
            // Steps over the value so that the loop does not read it as a flag. A single dash gets
            // this far: "--frames -5" is refused by the range check below, with the fitting
            // message. A value that does start with "--" can be given as "--save-dir=--odd".
            value = args[++i];
        } else if (!flag->value && hasValue) {
            r.error = arg + " takes no value";
            return r;
        }
        Options& o = r.options;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--help") {
            o.help = true;
        } else if (arg == "--frames") {
            long n;
            if (!ParseLong(value, n) || n < 0) {
                r.error = "--frames expects a whole number of frames >= 0, got '" + value + "'";
                return r;
            }
            o.frames = n;
        } else if (arg == "--scene") {
            // The name stands for a file in assets/scenes, so anything that could lead out of that
            // folder is refused. The ".." test looks anywhere in the name, so "a..b" fails too.
            if (value.empty() || value.find('/') != std::string::npos || value.find("..") != std::string::npos) {
                r.error = "--scene expects a scene name from assets/scenes, got '" + value + "'";
                return r;
            }
            o.scene = value;
        } else if (arg == "--fps") {
            float f;
            if (!ParseFloat(value, f) || f <= 0 || f > 1000) {
                r.error = "--fps expects frames per second in (0, 1000], got '" + value + "'";
                return r;
            }
            o.fps = f;
            // Tells a typed "--fps 60" from the default of 60, because a window without the flag
            // follows the display's pace.
            o.fpsGiven = true;
        } else if (arg == "--width" || arg == "--height") {
            long n;
            // The range is tested while the number is still a long, so the cast to int below
            // cannot change it.
            if (!ParseLong(value, n) || n < 1 || n > kMaxPixels) {
                r.error = arg + " expects pixels in 1.." + std::to_string(kMaxPixels) + ", got '" + value + "'";
                return r;
            }
            (arg == "--width" ? o.width : o.height) = static_cast<int>(n);
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--screenshot") {
            if (value.empty()) {
                r.error = "--screenshot expects a PNG file";
                return r;
            }
            o.screenshot = value;
        } else if (arg == "--record-audio") {
            if (value.empty()) {
                r.error = "--record-audio expects a WAV file";
                return r;
            }
            o.recordAudio = value;
        } else if (arg == "--assets") {
            if (value.empty()) {
                r.error = "--assets expects a folder";
                return r;
            }
            o.assets = value;
        } else if (arg == "--save-dir") {
            if (value.empty()) {
                r.error = "--save-dir expects a folder";
                return r;
            }
            o.saveDir = value;
        } else if (arg == "--levels") {
            long n;
            if (!ParseLong(value, n) || n < 1 || n > kMaxLevels) {
                r.error = "--levels expects a number of levels in 1.." + std::to_string(kMaxLevels) + ", got '" + value + "'";
                return r;
            }
            o.levels = static_cast<int>(n);
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--level-time-limit") {
            float f;
            if (!ParseFloat(value, f) || f <= 0 || f > kMaxLevelSeconds) {
                // Cast to int so that the message shows 86400 and not 86400.000000.
                r.error = "--level-time-limit expects game seconds in (0, " + std::to_string(static_cast<int>(kMaxLevelSeconds)) +
                          "], got '" + value + "'";
                return r;
            }
            o.levelTimeLimit = f;
        }
    }
    // Rules between flags wait until the loop is over, so the order typed does not matter: "--json
    // --levels 3 --autoplay" passes. Only the first broken rule is reported. The pixel limit is
    // inclusive: 16384x2048 is exactly 33554432 pixels and passes, 16384x2049 does not.
    if (r.options.levels && !r.options.autoplay) r.error = "--levels needs --autoplay (the bot plays the levels)";
    else if (r.options.json && !r.options.levels) r.error = "--json needs --levels N (it sums up the levels played)";
    else if (r.options.recordAudio && !r.options.headless && !r.options.screenshot)
        r.error = "--record-audio needs --headless or --screenshot (a window plays its sound on the sound device)";
    else if (r.options.screenshot && r.options.frames == 0) r.error = "--screenshot needs at least one frame (--frames N with N >= 1)";
    else if (r.options.screenshot && static_cast<long>(r.options.width) * r.options.height > kMaxScreenshotPixels)
        r.error = "--screenshot renders at most " + std::to_string(kMaxScreenshotPixels) + " pixels (8192x4096), got " +
                  std::to_string(r.options.width) + "x" + std::to_string(r.options.height);
    return r;
}

// Looks without creating anything and returns the first problem, taking the assets, the save
// folder and the screenshot in that order.
std::string CheckPaths(const Options& options) {
    namespace fs = std::filesystem;
    // What stands at `path`; `problem` names it when even that cannot be told (a link loop, a
    // name too long, no permission). Nothing there is no problem here.
    struct Look {
        fs::file_status status;
        std::string problem;
    };
    const auto look = [](const fs::path& path) {
        std::error_code ec;
        // The error_code overload reports a failed look instead of throwing. It follows symbolic
        // links, so a link to a folder counts as a folder. A path through a plain file, such as
        // "notes.txt/shots", counts as nothing there.
        Look l{fs::status(path, ec), ""};
        if (ec == std::errc::too_many_symbolic_link_levels) l.problem = path.string() + " is a symbolic link loop";
        else if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
            l.problem = path.string() + " cannot be checked: " + ec.message();
        return l;
    };
    if (const Look assets = look(options.assets); !assets.problem.empty()) return "--assets: " + assets.problem;
    else if (!fs::exists(assets.status)) return "--assets: no folder " + options.assets;
    else if (!fs::is_directory(assets.status)) return "--assets: " + options.assets + " is a file, not a folder";
    if (options.saveDir) {
        const Look dir = look(*options.saveDir);
        if (!dir.problem.empty()) return "--save-dir: " + dir.problem;
        // A save folder that does not exist yet passes, unlike a missing assets folder; only
        // something else standing in its place is refused.
        if (fs::exists(dir.status) && !fs::is_directory(dir.status))
            return "--save-dir: " + *options.saveDir + " is a file, not a folder";
        // The store lives in save.db: a folder of that name is no store and no place for one.
        const fs::path file = fs::path(*options.saveDir) / "save.db";
        const Look db = look(file);
        if (!db.problem.empty()) return "--save-dir: " + db.problem;
        if (fs::is_directory(db.status)) return "--save-dir: " + file.string() + " is a folder, not a file";
    }
    if (options.screenshot) {
        const Look shot = look(*options.screenshot);
        if (!shot.problem.empty()) return "--screenshot: " + shot.problem;
        if (fs::is_directory(shot.status)) return "--screenshot: " + *options.screenshot + " is a folder, not a file";
        const fs::path parent = fs::path(*options.screenshot).parent_path();
        // A bare "shot.png" has an empty parent, meaning the current folder; looking up an empty
        // path would find nothing and refuse it. "out/shot.png" needs "out" to exist.
        if (!parent.empty()) {
            const Look folder = look(parent);
            if (!folder.problem.empty()) return "--screenshot: " + folder.problem;
            if (!fs::is_directory(folder.status)) return "--screenshot: no folder " + parent.string() + " to write into";
        }
    }
    return "";
}

std::string HelpText() {
    std::string out = "usage: vesk-ride [flags]\n\nVesk Ride: a one-finger downhill racing game.\n\nflags:\n";
    for (const Flag& f : kFlags) {
        std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
        // Pads the flag column to 20 characters, or to two spaces past a longer entry: "  --fps F"
        // grows from 9 to 20, "  --level-time-limit S" from 22 to 24, so its help text starts
        // further right.
        left.resize(std::max<size_t>(left.size() + 2, 20), ' ');
        out += left + f.help + "\n";
    }
    return out;
}

} // namespace vesk::app
