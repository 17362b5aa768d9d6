#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/LoadError.h"

namespace vesk {

class AssetDatabase;
class GameObject;

/// State of one file being read: where in the JSON tree we are, and the in-file references that
/// are resolved once every object of the file exists.
class ReadContext {
public:
    /// The JSON value type read.
    using Json = nlohmann::json;
    /// Resolves one reference against the object found at its path; returns an error text or "".
    using Resolver = std::function<std::string(GameObject& target)>;

    /// The most levels objects may nest, counting the files that references load on the way (a
    /// prefab instance's objects continue the levels of the object that holds it). No scene a
    /// person builds comes near it, while every walk over a tree (reading, waking, copying,
    /// freeing) then stays far inside the main thread's stack, sanitizer builds included.
    static constexpr int kMaxDepth = 256;

    /// Reads `file` (its name in errors); `assets` may be null, and then a prefab or asset
    /// reference in the file fails. `depth` is the levels around the file: those of the
    /// referring value when a reference loads it, 0 for a file read on its own.
    ReadContext(std::string file, AssetDatabase* assets, int depth = 0)
        : file_(std::move(file)), assets_(assets), depth_(depth) {}

    /// The file's name in errors.
    const std::string& File() const { return file_; }
    /// Where prefab and asset references load from; may be null.
    AssetDatabase* Assets() const { return assets_; }

    /// The JSON pointer of the value being read ("" at the top; "~" and "/" in keys escaped).
    std::string Pointer() const;
    /// Enters the object key `key`; PathScope pairs it with Pop.
    void Push(std::string key) { path_.push_back(std::move(key)); }
    /// Enters the array index `index`.
    void Push(size_t index) { path_.push_back(std::to_string(index)); }
    /// Leaves the innermost key or index.
    void Pop() { path_.pop_back(); }

    /// Levels around the value being read: the objects it lies in, and those around the file.
    int Depth() const { return depth_; }
    /// Enters one level (an object, or a file a reference loads); LevelScope pairs it with
    /// Ascend. Fails past kMaxDepth levels.
    void Descend();
    /// Leaves the innermost level.
    void Ascend() { --depth_; }

    /// Throws a LoadError naming the file, the current pointer and `what`.
    [[noreturn]] void Fail(const std::string& what) const { throw LoadError(file_, Pointer(), what); }
    /// Fails with "expected <expected>, got <kind of j>".
    [[noreturn]] void Expected(const std::string& expected, const Json& j) const;
    /// What `j` is, as an error reads it: "null", "a bool", "an integer", "a number", "a string"...
    static std::string KindOf(const Json& j);

    /// Fails at the current pointer when `path`, a field naming a file of `kind` ("texture")
    /// below the asset folder, leads out of it or names a folder or a link loop; an empty path
    /// (none) and a missing file (left to the file's reader) pass. Without an asset folder only
    /// the form of the path is checked.
    void CheckAssetPath(const std::string& path, std::string_view kind) const;

    /// Queues an in-file reference ("A/B/C" from the file's top) to resolve after the whole file.
    void AddReference(std::string objectPath, Resolver resolver);

    /// An in-file reference waiting for the whole file to exist.
    struct PendingReference {
        /// JSON pointer of the referring field, for the error when it does not resolve.
        std::string pointer;
        /// Path of object names from the file's top ("A/B/C").
        std::string objectPath;
        /// Sets the field once the object at the path is found.
        Resolver resolve;
    };
    /// The references queued so far, in file order; the file reader resolves them.
    std::vector<PendingReference>& PendingReferences() { return pending_; }
    /// Keeps `replaced`, a value a later edit replaced (a second override of the same list), for
    /// as long as the context lives: references queued into it still resolve into it, not into
    /// freed storage. The later edit's own references set the value that stays.
    void KeepReplaced(std::shared_ptr<void> replaced) { replaced_.push_back(std::move(replaced)); }

private:
    std::string file_;
    AssetDatabase* assets_;
    std::vector<std::string> path_;
    std::vector<PendingReference> pending_;
    std::vector<std::shared_ptr<void>> replaced_;
    int depth_;
};

/// Pushes a key on the context's path for one scope.
class PathScope {
public:
    /// Pushes `key`, an object key or an array index, until the scope ends.
    template <class K>
    PathScope(ReadContext& c, K key) : c_(c) { c_.Push(key); }
    ~PathScope() { c_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    ReadContext& c_;
};

/// Enters one level of nesting on the context for one scope (failing past the limit).
class LevelScope {
public:
    /// Descends, or throws LoadError when that passes ReadContext::kMaxDepth.
    explicit LevelScope(ReadContext& c) : c_(c) { c_.Descend(); }
    ~LevelScope() { c_.Ascend(); }
    LevelScope(const LevelScope&) = delete;
    LevelScope& operator=(const LevelScope&) = delete;

private:
    ReadContext& c_;
};

} // namespace vesk
