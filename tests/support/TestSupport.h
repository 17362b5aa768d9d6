#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace vesk::test {

/// Collects the log lines written while it lives and keeps them off the console.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }
    std::vector<std::string> Errors() const;
    bool Contains(const std::string& text) const;

private:
    int id_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

/// An engine on the shipped assets (or a given folder), with the platform types registered, for one test.
std::unique_ptr<Engine> MakeEngine(const std::string& assetRoot = VESK_TEST_ASSET_DIR);

} // namespace vesk::test
