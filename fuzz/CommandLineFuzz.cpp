// Fuzzes vesk-ride's argument parser: each input is split at NUL bytes into the arguments after the
// program name. Parsing only: whatever the flags say, no window opens and no frame runs. A bad flag
// or value must come back as an error; the options of a clean parse must be in range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// A parse that claims success must hand over options the game can run with.
void CheckOptions(const vesk::app::Options& o) {
    const bool sane = o.width >= 1 && o.width <= 16384 && o.height >= 1 && o.height <= 16384 && o.fps > 0.0f &&
                      o.levelTimeLimit > 0.0f && (!o.frames || *o.frames >= 0) && (!o.levels || *o.levels >= 0);
    if (!sane) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) args.push_back(current);
    const vesk::app::ParseResult parsed = vesk::app::ParseCommandLine(args, "assets");
    if (parsed.error.empty()) CheckOptions(parsed.options);
    return 0;
}
