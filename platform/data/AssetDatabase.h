#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace vesk {

class Asset;
class GameObject;
class ReadContext;
class Scene;
struct RecordType;

/// Loads and keeps the files under the asset folder: prefabs (object trees kept in a template
/// scene that never runs), data assets and settings assets. Each file is loaded once.
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();

    const std::filesystem::path& Root() const { return root_; }
    bool Exists(const std::string& relativePath) const;

    /// The prefab at `relativePath` ("prefabs/Coin.json"); throws LoadError on bad data.
    GameObject* LoadPrefab(const std::string& relativePath);
    /// The data asset of `type` at `relativePath`; throws LoadError on bad data.
    Asset* LoadAsset(const std::string& relativePath, const RecordType& type);
    // Forms used while reading another file: a missing file is reported at the referring field.
    GameObject* LoadPrefab(const std::string& relativePath, ReadContext& referrer);
    Asset* LoadAsset(const std::string& relativePath, const RecordType& type, ReadContext& referrer);

    /// The settings asset named after its class ("settings/CoreSettings.json"), or nullptr when
    /// the file does not exist. A later call tries again. Throws LoadError on bad data.
    Asset* LoadSettings(const RecordType& type);
    /// Loads every file in settings/, so that bad settings are reported at start-up.
    void PreloadSettings();

    /// The scene that holds prefab templates; it never runs, so templates never wake up.
    Scene& Templates() { return *templates_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<Scene> templates_;
    std::map<std::string, GameObject*> prefabs_;
    std::map<std::string, std::unique_ptr<Asset>> assets_;
};

} // namespace vesk
