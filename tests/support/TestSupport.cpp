/*
 * Implements log capture and engine creation for tests. A capture collects lines from its
 * construction to its destruction, and its queries search that list in the order written.
 */
#include "tests/support/TestSupport.h"

#include "platform/PlatformTypes.h"

namespace vesk::test {

LogCapture::LogCapture() {
    Log::SetConsoleEnabled(false);
    // The sink holds `this`, so the destructor must remove it by id_ before lines_ goes away.
    id_ = Log::AddSink([this](LogLevel level, std::string_view message) { lines_.emplace_back(level, std::string(message)); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
    Log::SetConsoleEnabled(true);
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& [level, text] : lines_)
        if (level == LogLevel::Error) out.push_back(text);
    return out;
}

bool LogCapture::Contains(const std::string& text) const {
    for (const auto& [level, line] : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::unique_ptr<Engine> MakeEngine(const std::string& assetRoot) {
    RegisterPlatformTypes();
    EngineDef def;
    def.assetRoot = assetRoot;
    return std::make_unique<Engine>(def);
}

} // namespace vesk::test
