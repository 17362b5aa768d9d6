/*
 * Keeps track of where a read is in the JSON tree and turns that place into error text. The path
 * pushed by the readers becomes a JSON pointer, which failures and queued references carry, while
 * a separate level count limits how deep objects nest.
 */
#include "platform/data/ReadContext.h"

#include "platform/data/AssetDatabase.h"

namespace vesk {

std::string ReadContext::Pointer() const {
    std::string out;
    for (const auto& p : path_) {
        out += '/';
        for (char ch : p) {
            // Escaping one character at a time keeps the "~" of an inserted "~1" from being
            // escaped again: keys "a/b" and "3" give "/a~1b/3".
            if (ch == '~') out += "~0";
            else if (ch == '/') out += "~1";
            else out += ch;
        }
    }
    return out;
}

void ReadContext::CheckAssetPath(const std::string& path, std::string_view kind) const {
    if (path.empty()) return;
    std::string problem;
    if (assets_) {
        const AssetFile file = assets_->Folder().Locate(path);
        if (file.status == AssetFile::Status::Refused) problem = file.problem;
    } else {
        problem = AssetFolder::CheckForm(path);
    }
    if (!problem.empty()) Fail(std::string(kind) + " \"" + path + "\" " + problem);
}

std::string ReadContext::KindOf(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unknown value";
    }
}

void ReadContext::Expected(const std::string& expected, const Json& j) const {
    Fail("expected " + expected + ", got " + KindOf(j));
}

void ReadContext::Descend() {
    // Checked before counting: a throw here leaves the depth unchanged, and LevelScope, never
    // constructed, won't call Ascend.
    if (depth_ >= kMaxDepth)
        Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels (counting the prefabs and assets they refer to)");
    ++depth_;
}

void ReadContext::AddReference(std::string objectPath, Resolver resolver) {
    // The pointer is taken now because the path has moved on by the time references are resolved.
    pending_.push_back({Pointer(), std::move(objectPath), std::move(resolver)});
}

} // namespace vesk
