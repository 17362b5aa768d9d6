#pragma once

#include <string>

#include "platform/base/Object.h"

namespace vesk {

/// A data asset loaded from assets/ (settings, materials, clips...). Owned by the asset database;
/// game code holds `Ref`s.
class Asset : public Object {
public:
    /// File name without folder and extension, for example "CoreSettings".
    const std::string& Name() const { return name_; }
    /// Path below the asset folder, for example "settings/CoreSettings.json".
    const std::string& Path() const { return path_; }

private:
    friend class AssetDatabase;
    std::string name_;
    std::string path_;
};

} // namespace vesk
