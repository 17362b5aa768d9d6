#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/data/AssetFolder.h"
#include "platform/display/Gl.h"

namespace vesk {

/// GL textures of image files below the asset folder, loaded on first use and kept until the
/// cache goes. A file that cannot be read, or a path that leads out of the asset folder, is
/// reported once and drawn as plain white.
class TextureCache {
public:
    /// Reads image files below `assetRoot`.
    explicit TextureCache(std::filesystem::path assetRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of `path` (asset-relative, "textures/Checker.png"); the white texture when
    /// it cannot be read. Repeats on both axes, mipmapped.
    GLuint Get(std::string_view path);
    /// A 1x1 white texture, for surfaces without one.
    GLuint White() const { return white_; }

private:
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, GLuint, PathHash, std::equal_to<>> textures_;
    AssetFolder folder_;
    GLuint white_ = 0;
};

} // namespace vesk
