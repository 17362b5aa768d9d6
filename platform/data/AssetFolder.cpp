/*
 * Turns a relative path into a file on disk in two stages. CheckForm judges the text alone; Locate
 * then resolves both the folder and the file through the file system and compares the real
 * locations, which catches links that the text cannot show. A failure travels back as a status
 * with a phrase to put after the quoted path.
 */
#include "platform/data/AssetFolder.h"

#include <algorithm>
#include <system_error>

namespace vesk {
namespace {

AssetFile Refused(std::string problem) { return {AssetFile::Status::Refused, {}, std::move(problem)}; }

// Whether `path` is `root` or lies below it; both canonical.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& root) {
    // Compares whole path elements, not characters: with root /data/assets, the path
    // /data/assets2/x stops at "assets" and is outside, while /data/assets/x uses up the root and
    // is inside.
    const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

} // namespace

std::string AssetFolder::CheckForm(std::string_view relativePath) {
    if (relativePath.empty()) return "is empty; expected a path inside the asset folder";
    // The file system stops at a NUL: "a.json\0../x" would open a.json under another name.
    if (relativePath.find('\0') != std::string_view::npos) return "holds a NUL byte";
    const std::filesystem::path path(relativePath);
    // Joining an absolute path with "/" would replace the root instead of extending it.
    if (path.has_root_path()) return "is an absolute path; asset paths are relative to the asset folder";
    const std::filesystem::path normal = path.lexically_normal();
    // Normalizing cancels inner pairs, so only a climb beyond the start leaves ".." in front:
    // "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    if (!normal.empty() && *normal.begin() == "..") return "leads out of the asset folder";
    return "";
}

AssetFile AssetFolder::Locate(std::string_view relativePath) const {
    if (std::string form = CheckForm(relativePath); !form.empty()) return Refused(std::move(form));
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::canonical(root_, ec);
    if (ec) return {AssetFile::Status::Missing, {}, "does not exist (no asset folder " + root_.string() + ")"};
    const std::filesystem::path file = std::filesystem::canonical(root / relativePath, ec);
    if (ec == std::errc::too_many_symbolic_link_levels) return Refused("is a symbolic link loop");
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
        return {AssetFile::Status::Missing, {}, "does not exist"};
    // Other errors, such as denied permission, are not reported as Missing, because something may
    // well be there.
    if (ec) return Refused("cannot be read: " + ec.message());
    if (!Inside(file, root)) return Refused("leads out of the asset folder through a symbolic link");
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec) return Refused("cannot be read: " + ec.message());
    if (std::filesystem::is_directory(status)) return Refused("is a folder, not a file");
    // A pipe or a device would block or never end; only plain files are read.
    if (!std::filesystem::is_regular_file(status)) return Refused("is not a regular file");
    return {AssetFile::Status::Found, file, ""};
}

} // namespace vesk
