#pragma once

#include "platform/base/Error.h"
#include "platform/base/TypeName.h"
#include "platform/data/Asset.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace vesk {

/// Base of every settings asset: one instance per T, loaded on first use from
/// assets/settings/<T's short class name>.json and read-only while the game runs.
template <class T>
class SingletonData : public Asset {
public:
    /// Where the editor of the original tool chain kept these assets; informational.
    static constexpr const char* PathToResourcesFolder = "Assets/Resources";

    /// The loaded asset, or nullptr when its file is missing (a later call tries again).
    /// Throws LoadError when the file holds bad data.
    static T* Instance() {
        if (T* cached = Cache().Get()) return cached;
        const RecordType* type = TypeRegistry::Get().Find<T>();
        if (!type) throw Error("settings asset type " + TypeName<T>() + " is not registered");
        // The file is found by the registered name, which must be the class name.
        if (type->name != ShortTypeName<T>())
            throw Error("settings asset type " + TypeName<T>() + " is registered as \"" + type->name +
                        "\"; it must be registered under its class name");
        Cache() = Ref<T>(dynamic_cast<T*>(Engine::Get().Assets().LoadSettings(*type)));
        return Cache().Get();
    }

    /// The loaded asset, or the values of a new asset when its file is missing.
    /// Throws LoadError when the file holds bad data.
    static const T& InstanceOrDefaults() {
        if (const T* loaded = Instance()) return *loaded;
        static const T defaults;
        return defaults;
    }

private:
    static Ref<T>& Cache() {
        static Ref<T> cache;
        return cache;
    }
};

} // namespace vesk
