#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/data/AssetFolder.h"

namespace vesk {

class Asset;
class GameObject;
class ReadContext;
class Scene;
struct SceneServices;
struct RecordType;

/// Loads and keeps the files under the asset folder: prefabs (object trees kept in a template
/// scene that never runs), data assets and settings assets. Each file is loaded once. Every path
/// is resolved by Folder(), so none leads out of the asset folder.
class AssetDatabase {
public:
    /// Serves the files below `root`, the asset folder; nothing is read until asked for.
    /// Its template scene reaches `services` (null: none), which must outlive it.
    explicit AssetDatabase(std::filesystem::path root, const SceneServices* services = nullptr);
    /// Frees every loaded asset and prefab template (handles to them then read as missing).
    ~AssetDatabase();

    /// The asset folder.
    const std::filesystem::path& Root() const { return folder_.Root(); }
    /// The asset folder, through which every path read from data becomes a file.
    const AssetFolder& Folder() const { return folder_; }
    /// A regular file exists at `relativePath` inside the asset folder; false on a filesystem
    /// error or a path that leads out of it.
    bool Exists(const std::string& relativePath) const;
    /// The file at `relativePath`, or throws LoadError: one naming `relativePath` when
    /// `referrer` is null, else one at the referrer's field naming the path as a `kind` ("prefab").
    /// Missing files, paths that lead out of the asset folder, folders and link loops all throw.
    std::filesystem::path Find(const std::string& relativePath, std::string_view kind, ReadContext* referrer) const;

    /// The root of the prefab's template at `relativePath` ("prefabs/Coin.json"), never null.
    /// Throws LoadError on bad data, a missing file or a prefab that contains itself; a failed
    /// load leaves nothing of it behind (the prefabs it loaded on the way stay loaded) and the
    /// next call tries again.
    GameObject* LoadPrefab(const std::string& relativePath);
    /// The data asset of `type` at `relativePath`, never null. Throws LoadError on bad data, a
    /// missing file, a `type` that is no asset type, a file loaded before as another type, or a
    /// reference to a scene object; a failed load is tried again by the next call.
    Asset* LoadAsset(const std::string& relativePath, const RecordType& type);
    /// Forms used while reading another file: a missing file, one of another type or one that
    /// refers back to itself is reported at the referring field; bad data inside it names it.
    GameObject* LoadPrefab(const std::string& relativePath, ReadContext& referrer);
    /// The asset form of the above.
    Asset* LoadAsset(const std::string& relativePath, const RecordType& type, ReadContext& referrer);

    /// The settings asset named after its class ("settings/CoreSettings.json"), or nullptr when
    /// the file does not exist. A later call tries again. Throws LoadError on bad data, or when a
    /// folder, a link loop or a link out of the asset folder stands in the file's place.
    Asset* LoadSettings(const RecordType& type);
    /// Loads every .json file in settings/, so that bad settings are reported at start-up: throws
    /// LoadError on bad data or a file named after no asset type. Without the folder, does nothing.
    void PreloadSettings();

    /// The scene that holds prefab templates; it never runs, so templates never wake up.
    Scene& Templates() { return *templates_; }

private:
    // The loads above, for a file whose values sit `depth` levels deep (see ReadContext::Depth).
    GameObject* LoadPrefabAt(const std::string& relativePath, int depth);
    Asset* LoadAssetAt(const std::string& relativePath, const RecordType& type, int depth);

    AssetFolder folder_;
    std::unique_ptr<Scene> templates_;
    std::map<std::string, GameObject*> prefabs_;
    std::map<std::string, std::unique_ptr<Asset>> assets_;
    std::set<std::string> loading_; // files being read right now
};

} // namespace vesk
