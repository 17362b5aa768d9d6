/*
 * Gives storage tests a private directory, a record of log output, and whole-file reads and writes
 * for preparing or inspecting files. Both classes undo their effect in the destructor, so a test
 * only has to keep them in scope.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace vesk::test {

/// A fresh directory under the system temp directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        // The process id and a random number keep test processes running side by side out of each
        // other's files.
        path_ = std::filesystem::temp_directory_path() /
                ("vesk-storage-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Collects every log line while alive and keeps them off the console.
class LogCapture {
public:
    LogCapture() {
        Log::SetConsoleEnabled(false);
        // The sink holds `this`, so the object must stay at its address until the sink is removed;
        // that also rules out copies. Each message is copied, as the view may not outlive the
        // call.
        id_ = Log::AddSink([this](LogLevel level, std::string_view message) { lines_.emplace_back(level, message); });
    }
    ~LogCapture() {
        Log::RemoveSink(id_);
        Log::SetConsoleEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The messages logged at `level`, in order.
    std::vector<std::string> At(LogLevel level) const {
        std::vector<std::string> result;
        for (const auto& [l, message] : lines_)
            if (l == level) result.push_back(message);
        return result;
    }

private:
    int id_ = 0;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    // Binary mode keeps bytes unchanged on every platform. A file that can't be opened reads as an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace vesk::test
