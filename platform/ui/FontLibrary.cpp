#include "platform/ui/FontLibrary.h"

namespace vesk {

const Font* FontLibrary::Load(const std::string& path) {
    if (auto it = fonts_.find(path); it != fonts_.end()) return it->second.get();
    std::unique_ptr<Font>& slot = fonts_[path];
    // Failed loads keep their slot, so ids are never reused within the library.
    slot = Font::Read(path, static_cast<int>(fonts_.size()));
    return slot.get();
}

const Font* FontLibrary::Default() {
    if (!defaultLoaded_) {
        default_ = Load(Font::kDefaultPath);
        defaultLoaded_ = true;
    }
    return default_;
}

} // namespace vesk
