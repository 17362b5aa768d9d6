#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace vesk {

class AssetDatabase;
class GameObject;
class Scene;

/// Reads scene and prefab files: a JSON tree of objects
///   {"name", "layer", "active", "transform": {"position", "rotation" (Euler degrees), "scale"},
///    "components": [{"type": "ClassName", "enabled": bool, field: value...}], "children": [...]}
/// An object may also start from a prefab, {"prefab": "prefabs/X.json", "overrides": [{"path":
/// "Child", "type": "ClassName", field: value...}], ...}: a copy that its other keys then edit.
/// A scene file is {"objects": [object, ...]}; a prefab file is one object. In-file references
/// ({"ref": "A/B"}) are paths of object names: in a scene from a root object, in a prefab from
/// the prefab's root ("" or "." is the root itself). Every failure is a LoadError naming the file.
/// Objects nest at most ReadContext::kMaxDepth levels, prefab instances included; positions lie
/// within SceneFile::kMaxCoordinate metres of the origin on each axis.
class SceneFile {
public:
    /// Metres from the origin an object may be placed at along each axis: 100 km, far beyond any
    /// track, where a float still resolves a centimetre, so that the physics and a ride still work.
    static constexpr float kMaxCoordinate = 100000.0f;

    /// Parses a file (comments allowed); `displayName` is the name used in errors. Throws LoadError
    /// when the file cannot be opened, or with the line and column of a syntax error.
    static nlohmann::json Parse(const std::filesystem::path& file, const std::string& displayName);
    /// Builds the objects of a scene document into `scene`; on failure nothing it made is left
    /// behind (the prefabs it loaded on the way stay loaded: they are whole).
    /// The objects wake once all references are set (at the caller's resume when it suspended
    /// activation). `assets` may be null: then prefab instances and asset references fail.
    static void ReadScene(const nlohmann::json& doc, Scene& scene, const std::string& displayName, AssetDatabase* assets);
    /// Builds a prefab document as a new root of `scene`; on failure nothing is left behind.
    /// In a running scene it wakes as the objects of ReadScene do; `assets` as for ReadScene.
    /// `depth` is the levels around its root (one less than the referring object's, 0 alone).
    static GameObject& ReadPrefab(const nlohmann::json& doc, Scene& scene, const std::string& displayName,
                                  AssetDatabase* assets, int depth = 0);
};

} // namespace vesk
