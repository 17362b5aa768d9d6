#include "platform/data/SceneFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldTraits.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

using Json = nlohmann::json;

GameObject& ReadObject(const Json& j, Scene& scene, Transform* parent, ReadContext& ctx,
                       std::vector<GameObject*>* roots = nullptr);

void ReadTransform(const Json& j, Transform& t, ReadContext& ctx) {
    if (!j.is_object()) ctx.Expected("an object with position, rotation and scale", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(ctx, it.key());
        glm::vec3 v;
        // A position far out breaks the physics there, and a rider placed so never finishes.
        if (it.key() == "position")
            ReadWithin(it.value(), v, {-SceneFile::kMaxCoordinate, SceneFile::kMaxCoordinate}, ctx);
        else
            FieldTraits<glm::vec3>::Read(it.value(), v, ctx);
        if (it.key() == "position") t.SetLocalPosition(v);
        else if (it.key() == "rotation") t.SetLocalEulerAngles(v);
        else if (it.key() == "scale") t.SetLocalScale(v);
        else ctx.Fail("unknown transform key \"" + it.key() + "\" (expected position, rotation or scale)");
    }
}

const RecordType& ComponentType(const Json& j, ReadContext& ctx) {
    if (!j.is_object()) ctx.Expected("a component object with \"type\"", j);
    auto typeIt = j.find("type");
    if (typeIt == j.end()) ctx.Fail("a component needs \"type\"");
    PathScope scope(ctx, "type");
    if (!typeIt->is_string()) ctx.Expected("a component type name", *typeIt);
    const std::string typeName = typeIt->get<std::string>();
    const RecordType* type = TypeRegistry::Get().Find(typeName);
    if (!type || type->kind != RecordKind::Component) ctx.Fail("unknown component type \"" + typeName + "\"");
    return *type;
}

// Reads the fields of `j` (all but "type" and `skip`) into component `c` of `type`.
void ReadComponentFields(const Json& j, Component& c, const RecordType& type, ReadContext& ctx, const char* skip) {
    void* self = type.self(&c);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type" || (skip && it.key() == skip)) continue;
        PathScope scope(ctx, it.key());
        if (it.key() == "enabled") {
            bool enabled = true;
            FieldTraits<bool>::Read(it.value(), enabled, ctx);
            c.SetEnabled(enabled);
            continue;
        }
        const FieldInfo* f = type.FindField(it.key());
        if (!f) ctx.Fail("unknown field \"" + it.key() + "\" of " + type.name);
        f->read(it.value(), self, ctx);
    }
}

void ReadComponent(const Json& j, GameObject& go, ReadContext& ctx) {
    const RecordType& type = ComponentType(j, ctx);
    Component* c = type.name == "Transform" ? &go.GetTransform() : go.AddComponent(type);
    ReadComponentFields(j, *c, type, ctx, nullptr);
}

// One edit of a prefab instance: {"path": "Child/Path", "type": "T", field: value...} changes the
// fields of the first T on the object at that path below the instance root ("" is the root).
void ReadOverride(const Json& j, GameObject& instance, ReadContext& ctx) {
    const RecordType& type = ComponentType(j, ctx);
    std::string path;
    if (auto it = j.find("path"); it != j.end()) {
        PathScope scope(ctx, "path");
        FieldTraits<std::string>::Read(*it, path, ctx);
    }
    Transform* at = path.empty() ? &instance.GetTransform() : instance.GetTransform().Find(path);
    if (!at) ctx.Fail("the prefab instance has no object at \"" + path + "\"");
    Component* target = nullptr;
    for (const auto& c : at->GetGameObject().Components())
        if (type.self(c.get())) {
            target = c.get();
            break;
        }
    if (!target) ctx.Fail("object \"" + at->GetGameObject().Name() + "\" of the prefab instance has no " + type.name);
    ReadComponentFields(j, *target, type, ctx, "path");
}

// Levels of the tree under and including `root`, counted without recursion.
int TreeHeight(const GameObject& root) {
    std::vector<std::pair<const Transform*, int>> open{{&root.GetTransform(), 1}};
    int height = 0;
    while (!open.empty()) {
        const auto [t, level] = open.back();
        open.pop_back();
        height = std::max(height, level);
        for (const Transform* child : t->Children()) open.emplace_back(child, level + 1);
    }
    return height;
}

// Reads one object under `parent`; a root (no parent) is appended to `roots` as soon as it exists,
// so that a failure further in can free it.
GameObject& ReadObject(const Json& j, Scene& scene, Transform* parent, ReadContext& ctx, std::vector<GameObject*>* roots) {
    if (!j.is_object()) ctx.Expected("an object", j);
    LevelScope level(ctx);
    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) {
        PathScope scope(ctx, "name");
        FieldTraits<std::string>::Read(*it, name, ctx);
    }
    // {"prefab": "prefabs/X.json", ...}: a copy of the prefab, which the other keys then edit
    // (transform keys given replace the prefab's, components and children are added).
    GameObject* instance = nullptr;
    if (auto it = j.find("prefab"); it != j.end()) {
        PathScope scope(ctx, "prefab");
        std::string path;
        FieldTraits<std::string>::Read(*it, path, ctx);
        if (!ctx.Assets()) ctx.Fail("a prefab instance needs an asset folder");
        const GameObject& original = *ctx.Assets()->LoadPrefab(path, ctx);
        // A prefab loaded before for a shallower place may not fit here.
        if (const int height = TreeHeight(original); ctx.Depth() + height - 1 > ReadContext::kMaxDepth)
            ctx.Fail("the prefab's " + std::to_string(height) + " levels of objects nest deeper than " +
                     std::to_string(ReadContext::kMaxDepth) + " levels here");
        instance = &scene.Instantiate(original, parent);
        if (j.contains("name")) instance->SetName(name);
    }
    GameObject& go = instance ? *instance : scene.CreateObject(name, parent);
    if (roots) roots->push_back(&go);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        PathScope scope(ctx, key);
        if (key == "name" || key == "prefab") {
            continue;
        } else if (key == "overrides") {
            if (!instance) ctx.Fail("\"overrides\" edits a prefab instance; this object has no \"prefab\"");
            if (!v.is_array()) ctx.Expected("an array of component edits", v);
            for (size_t i = 0; i < v.size(); ++i) {
                PathScope inner(ctx, i);
                ReadOverride(v[i], go, ctx);
            }
        } else if (key == "layer") {
            go.SetLayer(static_cast<int>(ReadInteger(v, ctx, 0, 31, "a layer number")));
        } else if (key == "active") {
            bool active = true;
            FieldTraits<bool>::Read(v, active, ctx);
            go.SetActive(active);
        } else if (key == "transform") {
            ReadTransform(v, go.GetTransform(), ctx);
        } else if (key == "components") {
            if (!v.is_array()) ctx.Expected("an array of components", v);
            for (size_t i = 0; i < v.size(); ++i) {
                PathScope inner(ctx, i);
                ReadComponent(v[i], go, ctx);
            }
        } else if (key == "children") {
            if (!v.is_array()) ctx.Expected("an array of objects", v);
            for (size_t i = 0; i < v.size(); ++i) {
                PathScope inner(ctx, i);
                ReadObject(v[i], scene, &go.GetTransform(), ctx);
            }
        } else {
            ctx.Fail("unknown object key \"" + key + "\" (expected name, prefab, overrides, layer, active, transform, components or children)");
        }
    }
    return go;
}

// Resolves the queued in-file references; `top` is the prefab root, or null for a scene's roots.
void ResolveReferences(ReadContext& ctx, const std::vector<GameObject*>& roots, GameObject* top) {
    for (auto& ref : ctx.PendingReferences()) {
        GameObject* target = nullptr;
        if (top) {
            if (Transform* t = top->GetTransform().Find(ref.objectPath)) target = &t->GetGameObject();
        } else {
            const auto slash = ref.objectPath.find('/');
            const std::string first = ref.objectPath.substr(0, slash);
            for (GameObject* r : roots)
                if (r->Name() == first) {
                    Transform* t = slash == std::string::npos ? &r->GetTransform()
                                                              : r->GetTransform().Find(ref.objectPath.substr(slash + 1));
                    if (t) {
                        target = &t->GetGameObject();
                        break;
                    }
                }
        }
        if (!target) throw LoadError(ctx.File(), ref.pointer, "reference to \"" + ref.objectPath + "\" resolves to nothing");
        const std::string err = ref.resolve(*target);
        if (!err.empty()) throw LoadError(ctx.File(), ref.pointer, err);
    }
}

// Builds the document as the library's own parser does, but keeps where any failure happened:
// the library reports a number beyond the range of a double ("1e400") without its position.
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit DocumentBuilder(Json& doc) : json_sax_dom_parser(doc, false) {}
    template <class Exception>
    bool parse_error(std::size_t bytesRead, const std::string& token, const Exception& e) {
        // The library counts up to the end of a number too large; a person looks for its start.
        const size_t back = std::is_same_v<Exception, Json::out_of_range> && !token.empty() ? token.size() - 1 : 0;
        failedAt = bytesRead - std::min(bytesRead, back);
        what = e.what();
        return false;
    }
    /// Bytes read up to the byte where parsing failed, that byte included.
    size_t failedAt = 0;
    std::string what;
};

} // namespace

Json SceneFile::Parse(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(displayName, "", "cannot open file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    Json doc;
    DocumentBuilder builder(doc);
    if (Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, true)) return doc;
    // Turn the byte offset into a line and column a person can find.
    size_t line = 1, col = 1;
    const size_t end = std::min<size_t>(builder.failedAt > 0 ? builder.failedAt - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    std::string what = builder.what;
    if (auto pos = what.find("syntax error"); pos != std::string::npos) what = what.substr(pos);
    else if (auto tag = what.find("] "); tag != std::string::npos) what = what.substr(tag + 2);
    throw LoadError(displayName, "", "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what);
}

namespace {

// Drops the roots a failed read made (a failed load leaves nothing behind). Only those: when the
// scene holds the prefab templates, the templates of the prefabs loaded on the way were made in it
// meanwhile too, are complete, and stay cached.
void DiscardRoots(Scene& scene, const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) scene.Discard(*r);
}

} // namespace

void SceneFile::ReadScene(const Json& doc, Scene& scene, const std::string& displayName, AssetDatabase* assets) {
    ReadContext ctx(displayName, assets);
    if (!doc.is_object()) ctx.Expected("a scene object {\"objects\": [...]}", doc);
    std::vector<GameObject*> roots;
    scene.SuspendActivation();
    try {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            PathScope scope(ctx, it.key());
            if (it.key() != "objects") ctx.Fail("unknown scene key \"" + it.key() + "\" (expected objects)");
            if (!it->is_array()) ctx.Expected("an array of objects", *it);
            for (size_t i = 0; i < it->size(); ++i) {
                PathScope inner(ctx, i);
                ReadObject((*it)[i], scene, nullptr, ctx, &roots);
            }
        }
        ResolveReferences(ctx, roots, nullptr);
    } catch (...) {
        DiscardRoots(scene, roots);
        scene.ResumeActivation();
        throw;
    }
    scene.ResumeActivation();
}

GameObject& SceneFile::ReadPrefab(const Json& doc, Scene& scene, const std::string& displayName, AssetDatabase* assets,
                                  int depth) {
    ReadContext ctx(displayName, assets, depth);
    std::vector<GameObject*> roots;
    scene.SuspendActivation();
    try {
        GameObject& root = ReadObject(doc, scene, nullptr, ctx, &roots);
        ResolveReferences(ctx, {&root}, &root);
        scene.ResumeActivation();
        return root;
    } catch (...) {
        DiscardRoots(scene, roots);
        scene.ResumeActivation();
        throw;
    }
}

} // namespace vesk
