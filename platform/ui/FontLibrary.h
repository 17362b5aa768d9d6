#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/Font.h"

namespace vesk {

/// The fonts of one engine: each file read once and kept while the library lives. Font ids are
/// unique within one library, so a glyph atlas must take its fonts from one library only.
class FontLibrary {
public:
    FontLibrary() = default;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font file at `path`, read on first use. Returns nullptr when the file cannot be read
    /// or holds no TrueType font; the error is logged once per path.
    const Font* Load(const std::string& path);
    /// `Load(Font::kDefaultPath)`, remembered, so that asking every frame builds no path string.
    const Font* Default();

private:
    // Path -> font; a null entry remembers a failed load so that its error is logged once.
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    const Font* default_ = nullptr;
    bool defaultLoaded_ = false;
};

} // namespace vesk
