#pragma once

#include <string>

#include "platform/base/Error.h"

namespace vesk {

/// Bad data in a scene, prefab or settings file: names the file, the JSON path and what was wrong.
class LoadError : public Error {
public:
    /// Bad data in `file` at `jsonPath` (may be empty); reads "<file>: <jsonPath>: <what>".
    LoadError(std::string file, std::string jsonPath, std::string what)
        : Error(Format(file, jsonPath, what)), file_(std::move(file)), jsonPath_(std::move(jsonPath)), what_(std::move(what)) {}

    /// The file as its reader names it, its path below the asset folder ("prefabs/Coin.json").
    const std::string& File() const { return file_; }
    /// JSON pointer of the bad value ("/children/3/components/1/_restLength"); empty for syntax
    /// errors and for problems of the whole file (missing, of another type, refers to itself).
    const std::string& JsonPath() const { return jsonPath_; }
    /// What was wrong, without the file and the pointer.
    const std::string& Problem() const { return what_; }

private:
    static std::string Format(const std::string& file, const std::string& path, const std::string& what) {
        return file + ": " + (path.empty() ? "" : path + ": ") + what;
    }
    std::string file_, jsonPath_, what_;
};

} // namespace vesk
