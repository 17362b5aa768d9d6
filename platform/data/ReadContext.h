#pragma once

#include <functional>
#include <string>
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
    using Json = nlohmann::json;
    /// Resolves one reference against the object found at its path; returns an error text or "".
    using Resolver = std::function<std::string(GameObject& target)>;

    ReadContext(std::string file, AssetDatabase* assets) : file_(std::move(file)), assets_(assets) {}

    const std::string& File() const { return file_; }
    AssetDatabase* Assets() const { return assets_; }

    /// The JSON pointer of the value being read.
    std::string Pointer() const;
    void Push(std::string key) { path_.push_back(std::move(key)); }
    void Push(size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() { path_.pop_back(); }

    [[noreturn]] void Fail(const std::string& what) const { throw LoadError(file_, Pointer(), what); }
    /// Fails with "expected <expected>, got <kind of j>".
    [[noreturn]] void Expected(const std::string& expected, const Json& j) const;
    static std::string KindOf(const Json& j);

    /// Queues an in-file reference ("A/B/C" from the file's top) to resolve after the whole file.
    void AddReference(std::string objectPath, Resolver resolver);

    struct PendingReference {
        std::string pointer;
        std::string objectPath;
        Resolver resolve;
    };
    std::vector<PendingReference>& PendingReferences() { return pending_; }

private:
    std::string file_;
    AssetDatabase* assets_;
    std::vector<std::string> path_;
    std::vector<PendingReference> pending_;
};

/// Pushes a key on the context's path for one scope.
class PathScope {
public:
    template <class K>
    PathScope(ReadContext& c, K key) : c_(c) { c_.Push(key); }
    ~PathScope() { c_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    ReadContext& c_;
};

} // namespace vesk
