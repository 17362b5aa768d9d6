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
/// A scene file is {"objects": [object, ...]}; a prefab file is one object. In-file references
/// ({"ref": "A/B"}) are paths of object names: in a scene from a root object, in a prefab from
/// the prefab's root ("" or "." is the root itself). Every failure is a LoadError naming the file.
class SceneFile {
public:
    /// Parses a file (comments allowed); `displayName` is the name used in errors.
    static nlohmann::json Parse(const std::filesystem::path& file, const std::string& displayName);
    /// Builds the objects of a scene document into `scene`; on failure nothing is left behind.
    static void ReadScene(const nlohmann::json& doc, Scene& scene, const std::string& displayName, AssetDatabase* assets);
    /// Builds a prefab document as a new root of `scene`; on failure nothing is left behind.
    static GameObject& ReadPrefab(const nlohmann::json& doc, Scene& scene, const std::string& displayName,
                                  AssetDatabase* assets);
};

} // namespace vesk
