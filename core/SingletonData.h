#pragma once

#include "platform/base/Error.h"
#include "platform/base/TypeName.h"
#include "platform/data/Asset.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldTraits.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace vesk {

/// Base of every settings asset: one instance per T, loaded on first use from
/// assets/settings/<T's short class name>.json and read-only while the game runs.
template <class T>
class SingletonData : public Asset {
public:
    /// Where the editor of the original tool chain kept these assets; informational.
    static constexpr const char* PathToResourcesFolder = "Assets/Resources";

    /// The asset loaded by the asset database of `scene`'s engine, or nullptr when its file is
    /// missing (a later call tries again). Throws LoadError when the file holds bad data, Error
    /// for a scene made without an engine.
    static T* Instance(const Scene& scene) {
        AssetDatabase& assets = scene.Services().GetAssets();
        Cached& cache = Cache();
        if (cache.assets == &assets)
            if (T* cached = cache.asset.Get()) return cached;
        const RecordType* type = TypeRegistry::Get().Find<T>();
        if (!type) throw Error("settings asset type " + TypeName<T>() + " is not registered");
        // The file is found by the registered name, which must be the class name.
        if (type->name != ShortTypeName<T>())
            throw Error("settings asset type " + TypeName<T>() + " is registered as \"" + type->name +
                        "\"; it must be registered under its class name");
        cache.asset = Ref<T>(dynamic_cast<T*>(assets.LoadSettings(*type)));
        cache.assets = &assets;
        return cache.asset.Get();
    }

    /// The loaded asset, or the values of a new asset when its file is missing.
    /// Throws LoadError when the file holds bad data.
    static const T& InstanceOrDefaults(const Scene& scene) {
        if (const T* loaded = Instance(scene)) return *loaded;
        static const T defaults;
        return defaults;
    }

private:
    // The last asset loaded, with the database it came from: another engine's database loads its own.
    struct Cached {
        Ref<T> asset;
        const AssetDatabase* assets = nullptr;
    };
    static Cached& Cache() {
        static Cached cache;
        return cache;
    }
};

} // namespace vesk
