#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vesk {

/// Where a path read from data leads: a regular file inside the asset folder, nothing, or a
/// place that is refused.
struct AssetFile {
    /// Found: a regular file inside the folder. Missing: nothing there. Refused: a path that
    /// leads out of the folder, a folder, a symbolic link loop, or something that cannot be read.
    enum class Status { Found, Missing, Refused };
    Status status = Status::Missing;
    /// The file on disk, symbolic links resolved; empty unless found.
    std::filesystem::path file;
    /// Why it was not found, as a phrase that follows the quoted path ("leads out of the asset
    /// folder", "is a folder, not a file"); empty when found.
    std::string problem;

    /// The path names a regular file inside the folder.
    bool Found() const { return status == Status::Found; }
};

/// The asset folder, and the one place where a path read from data (scene, prefab, asset,
/// settings, texture, sound or font path, a build list entry) becomes a file on disk. Such
/// paths are relative to the folder and stay inside it: absolute paths, ".." that climbs out and
/// symbolic links that lead out are refused.
class AssetFolder {
public:
    /// The folder at `root` (relative to the working directory or absolute); it may be missing.
    explicit AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}

    /// The folder as given.
    const std::filesystem::path& Root() const { return root_; }

    /// Where `relativePath` ("prefabs/Coin.json") leads. Touches the file system (no caching).
    AssetFile Locate(std::string_view relativePath) const;

    /// Why `relativePath` can never name a file inside the folder, as Locate words it (empty,
    /// absolute, holding a NUL byte, or climbing out with ".."), or "" when its form is fine.
    /// Reads no file.
    static std::string CheckForm(std::string_view relativePath);

private:
    std::filesystem::path root_;
};

} // namespace vesk
