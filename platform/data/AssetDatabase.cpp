/*
 * Loads prefabs and data assets by relative path, reading each file once and answering later
 * requests from a cache. Prefabs are read into the private templates_ scene, while assets are
 * created by their record type and owned by assets_. The overloads that take a referrer first
 * check for a missing file, a cycle or a wrong type, so that the error is reported through the
 * file that made the reference. They then share LoadPrefabAt and LoadAssetAt with the plain
 * overloads, passing on the nesting depth. Settings are ordinary assets whose file name is the
 * name of their type.
 */
#include "platform/data/AssetDatabase.h"

#include <set>

#include "platform/data/FieldTraits.h"
#include "platform/data/SceneFile.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// Marks a file as being read by its database while it is, to report a prefab that contains itself
// instead of recursing.
class LoadingGuard {
public:
    LoadingGuard(std::set<std::string>& loading, const std::string& path, ReadContext* referrer)
        : loading_(loading), path_(path) {
        // A failed insert means an outer load of the same path is still running. Throwing from the
        // constructor skips the destructor, so the outer guard's entry stays until that load ends.
        if (!loading_.insert(path).second) {
            const std::string what = "asset \"" + path + "\" refers to itself";
            if (referrer) referrer->Fail(what);
            throw LoadError(path, "", what);
        }
    }
    ~LoadingGuard() { loading_.erase(path_); }

private:
    std::set<std::string>& loading_;
    std::string path_;
};

} // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root, const SceneServices* services)
    : folder_(std::move(root)), templates_(std::make_unique<Scene>("Templates", "", false, services)) {}

AssetDatabase::~AssetDatabase() = default;

bool AssetDatabase::Exists(const std::string& relativePath) const { return folder_.Locate(relativePath).Found(); }

std::filesystem::path AssetDatabase::Find(const std::string& relativePath, std::string_view kind, ReadContext* referrer) const {
    AssetFile found = folder_.Locate(relativePath);
    if (found.Found()) return std::move(found.file);
    const std::string named = std::string(kind) + " \"" + relativePath + "\"";
    // A missing file is told apart from the other failures, for which Locate supplies the text in
    // found.problem.
    if (found.status == AssetFile::Status::Missing) {
        if (referrer) referrer->Fail("no such " + named);
        throw LoadError(relativePath, "", "no such " + std::string(kind) + " under " + Root().string());
    }
    if (referrer) referrer->Fail(named + " " + found.problem);
    throw LoadError(relativePath, "", found.problem);
}

GameObject* AssetDatabase::LoadPrefab(const std::string& relativePath) { return LoadPrefabAt(relativePath, 0); }

GameObject* AssetDatabase::LoadPrefabAt(const std::string& relativePath, int depth) {
    if (auto it = prefabs_.find(relativePath); it != prefabs_.end()) return it->second;
    const std::filesystem::path file = Find(relativePath, "prefab", nullptr);
    // Held until the read ends, by return or by exception, so that a failed load can be tried
    // again.
    LoadingGuard guard(loading_, relativePath, nullptr);
    const auto doc = SceneFile::Parse(file, relativePath);
    GameObject& root = SceneFile::ReadPrefab(doc, *templates_, relativePath, this, depth);
    // Cached only after a complete read; if ReadPrefab throws, the path does not count as loaded.
    prefabs_[relativePath] = &root;
    return &root;
}

GameObject* AssetDatabase::LoadPrefab(const std::string& relativePath, ReadContext& referrer) {
    if (auto it = prefabs_.find(relativePath); it != prefabs_.end()) return it->second;
    // Called only for its error report through the referrer; LoadPrefabAt looks the file up again.
    Find(relativePath, "prefab", &referrer);
    if (loading_.count(relativePath)) referrer.Fail("asset \"" + relativePath + "\" refers to itself");
    // The prefab's root takes the level of the referring object (an instance is that object).
    return LoadPrefabAt(relativePath, referrer.Depth() - 1);
}

Asset* AssetDatabase::LoadAsset(const std::string& relativePath, const RecordType& type) {
    return LoadAssetAt(relativePath, type, 0);
}

Asset* AssetDatabase::LoadAssetAt(const std::string& relativePath, const RecordType& type, int depth) {
    if (auto it = assets_.find(relativePath); it != assets_.end()) {
        // The cache is keyed by path alone, so a hit may be of another type; type.self gives null
        // for an object that is not of the requested one.
        if (!type.self(it->second.get())) throw LoadError(relativePath, "", "is not a " + type.name + " asset");
        return it->second.get();
    }
    if (!type.createAsset) throw LoadError(relativePath, "", type.name + " is not an asset type");
    const std::filesystem::path file = Find(relativePath, "asset", nullptr);
    LoadingGuard guard(loading_, relativePath, nullptr);
    const auto doc = SceneFile::Parse(file, relativePath);
    auto asset = type.createAsset();
    asset->name_ = std::filesystem::path(relativePath).stem().string();
    asset->path_ = relativePath;
    ReadContext ctx(relativePath, this, depth);
    {
        // An asset is one level, so that a chain of assets referring to assets ends too.
        LevelScope level(ctx);
        ReadRecord(type, doc, type.self(asset.get()), ctx);
    }
    // References still pending after the read point at scene objects, and an asset has no scene to
    // find them in. The error carries the place of the first one.
    if (!ctx.PendingReferences().empty())
        throw LoadError(relativePath, ctx.PendingReferences().front().pointer, "an asset cannot reference scene objects");
    // Taken before the move, which leaves the smart pointer empty.
    Asset* raw = asset.get();
    assets_[relativePath] = std::move(asset);
    return raw;
}

Asset* AssetDatabase::LoadAsset(const std::string& relativePath, const RecordType& type, ReadContext& referrer) {
    // A cached asset needs only the type check; an uncached one is checked for its file and for a
    // cycle before the load starts.
    if (!assets_.count(relativePath)) {
        Find(relativePath, "asset", &referrer);
        if (loading_.count(relativePath)) referrer.Fail("asset \"" + relativePath + "\" refers to itself");
    } else if (!type.self(assets_[relativePath].get())) {
        referrer.Fail("asset \"" + relativePath + "\" is not a " + type.name);
    }
    // Passes the referrer's full depth, where a prefab passes one less: from depth 3 a prefab is
    // read at 2 and an asset at 3, before its own level is added.
    return LoadAssetAt(relativePath, type, referrer.Depth());
}

Asset* AssetDatabase::LoadSettings(const RecordType& type) {
    const std::string path = "settings/" + type.name + ".json";
    // Only a missing file means "use the defaults"; a folder or a link loop in its place is an error.
    if (folder_.Locate(path).status == AssetFile::Status::Missing) return nullptr;
    // A type named "CoreSettings" is read from settings/CoreSettings.json.
    return LoadAsset(path, type);
}

void AssetDatabase::PreloadSettings() {
    std::error_code ec;
    const auto dir = Root() / "settings";
    // Without a settings folder there is nothing to preload, which is no error.
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the load order, and so the first error
    // reported, the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string rel = "settings/" + file.filename().string();
        const RecordType* type = TypeRegistry::Get().Find(file.stem().string());
        // A misspelled file name fails here; LoadSettings would look only for the right name, find
        // it missing and return nullptr, as if the defaults were wanted.
        if (!type || type->kind != RecordKind::Asset)
            throw LoadError(rel, "", "no settings asset type is named \"" + file.stem().string() + "\"");
        LoadAsset(rel, *type);
    }
}

} // namespace vesk
