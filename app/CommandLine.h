#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vesk::app {

/// The flags of vesk-ride.
struct Options {
    bool headless = false;
    bool help = false;
    bool autoplay = false;           ///< a bot rides for the player
    std::optional<long> frames;      ///< frames to run, then quit; none: until asked to quit
    std::optional<std::string> scene; ///< scene name (assets/scenes/NAME.json); none: first of the build list
    float fps = 60.0f;                ///< frames per second of a headless run; the window's pace when fpsGiven
    bool fpsGiven = false;            ///< --fps was given (a window then paces itself instead of following the display)
    int width = 1280;                 ///< window or screenshot width in pixels, 1..16384
    int height = 720;                 ///< window or screenshot height in pixels, 1..16384
    bool fullscreen = false;          ///< the window covers the desktop
    std::optional<std::string> screenshot; ///< PNG file: render the last of the frames offscreen into it, then quit
    std::optional<std::string> recordAudio; ///< WAV file: what the silent mixer mixed during the run, written at its end
    std::string assets;               ///< the asset folder
    std::optional<std::string> saveDir; ///< folder of save.db; none: the user's data directory
    std::optional<int> levels;        ///< with autoplay: levels to play through the whole loop, then quit
    bool json = false;                ///< the run's last line on standard output is a JSON summary of the levels
    float levelTimeLimit = 180.0f;    ///< game seconds after which a stuck level ends as a timeout (> 0)
};

/// The outcome of parsing: options, or one line naming the bad flag or value (unknown, given
/// twice, without its value, or a value out of range).
struct ParseResult {
    Options options;
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::string& defaultAssets);
/// Checks what the path flags name on disk before anything is opened: the asset folder exists,
/// --save-dir is no file (and its save.db no folder), --screenshot is no folder and its folder
/// exists. Returns one line naming the flag and the problem, or "" when all is well.
std::string CheckPaths(const Options& options);
/// The text of --help.
std::string HelpText();

} // namespace vesk::app
