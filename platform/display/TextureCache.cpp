/*
 * Makes GL textures from image files on first request and remembers the result per path, failures
 * included. Get looks in the map first; on a miss it locates and decodes the file and passes the
 * pixels to Upload. If that throws, the shared white texture is stored under the path instead, so
 * later requests neither retry nor log again. The constructor already calls GL, so a context must
 * be current from then until the destructor has run.
 */
#include "platform/display/TextureCache.h"

#include <cstdint>

#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/render/Bitmap.h"

namespace vesk {
namespace {

GLuint Upload(int width, int height, const uint8_t* rgba, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

} // namespace

TextureCache::TextureCache(std::filesystem::path assetRoot) : folder_(std::move(assetRoot)) {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white, false);
}

TextureCache::~TextureCache() {
    // Paths that failed to load map to white_ itself, which is deleted once, after the loop.
    for (const auto& [path, id] : textures_)
        if (id != white_) glDeleteTextures(1, &id);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(std::string_view path) {
    if (path.empty()) return white_;
    if (auto found = textures_.find(path); found != textures_.end()) return found->second;
    GLuint id = white_;
    const AssetFile file = folder_.Locate(path);
    try {
        if (!file.Found()) throw Error("texture \"" + std::string(path) + "\" " + file.problem);
        const Bitmap image = Bitmap::Load(file.file);
        id = Upload(image.width, image.height, image.rgba.data(), true);
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "; drawing it as plain white");
    }
    textures_.emplace(std::string(path), id);
    return id;
}

} // namespace vesk
