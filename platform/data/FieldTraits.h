#pragma once

// The one JSON form of each field type, with copying and reference remapping for Instantiate.
//   bool, int, float, string    JSON bool, integer, number, string
//   enum                         its registered name: "OutQuad"
//   glm::vec2 / vec3 / vec4      [x, y], [x, y, z], [x, y, z, w]
//   Color                        [r, g, b] or [r, g, b, a], floats 0..1
//   AnimationCurve               [[time, value], ...] or [[time, value, inTangent, outTangent], ...]
//   Gradient                     {"colors": [[time, r, g, b], ...], "alphas": [[time, a], ...], "mode": "Blend"|"Fixed"}
//   LayerMask                    [layer, ...]
//   Ref<GameObject / Transform>  {"ref": "Path/To/Object"} or {"asset": "prefabs/X.json"}; null for none
//   Ref<SomeComponent>           the same, optionally with "component": "TypeName"
//   Ref<SomeAsset>               {"asset": "folder/Name.json"}
//   std::vector<V>, std::array   JSON array of V
//   registered records           JSON object of their fields

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/data/Asset.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/ReadContext.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/math/LayerMask.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace vesk {

/// The JSON value type the field readers take.
using Json = nlohmann::json;

/// The registered record type of a C++ type, or nullptr.
const RecordType* FindRecordType(std::type_index type);
/// The registered enum of a C++ enum type, or nullptr.
const EnumType* FindEnumType(std::type_index type);
/// Reads a JSON object of fields into `owner`, a pointer to a `type`; fields not given keep their
/// values. Throws LoadError on a value that is not an object, an unknown key or a bad value.
void ReadRecord(const RecordType& type, const Json& j, void* owner, ReadContext& ctx);
/// Points the references in a registered record's fields at their copies in `table`.
void RemapRecord(const RecordType& type, void* owner, const RemapTable& table);
/// Hands `assign` the first component of `go` that passes `match` (and is a `typeName`, a
/// registered component type, when given); returns "" or the error text naming `wanted`.
std::string ResolveComponent(GameObject& go, const std::string& typeName, const std::function<bool(Component*)>& match,
                             const std::function<void(Component*)>& assign, const std::string& wanted);

/// A JSON number, integer or not, as a float; fails through the context on anything else and on
/// a number beyond the float range (about ±3.4e38), which a float cannot hold.
float ReadNumber(const Json& j, ReadContext& c);
/// A JSON integer in least..most (both included); fails through the context on anything else,
/// naming the range: "expected an integer in <least>..<most>, got <value>", or with `what` (may
/// be null) "expected <what> <least>..<most>, got <value>".
std::int64_t ReadInteger(const Json& j, ReadContext& c, std::int64_t least, std::int64_t most, const char* what = nullptr);
/// Exactly `count` numbers of a JSON array into `out`; `expected` names the form in the error.
void ReadFloats(const Json& j, ReadContext& c, float* out, size_t count, const char* expected);

/// Fails through `c` unless the number `value` lies in `range`.
void CheckWithin(double value, const Within& range, ReadContext& c);
/// Reads a path below the asset folder to a file of `kind` ("texture") into `path`; a path that
/// leads out of the folder fails through `c`.
void ReadAssetPath(const Json& j, std::string& path, const char* kind, ReadContext& c);

/// The JSON form of field type V. This default reads a registered enum by value name and a
/// registered record as a JSON object of its fields; an unregistered V fails when read.
// The default argument is given where TypeRegistry.h declares the template.
template <class V, class>
struct FieldTraits {
    /// Whether the field may hold references that Instantiate must remap.
    static constexpr bool kMayHoldRefs = !std::is_enum_v<V>;
    /// Reads `j` into `v`; a bad value throws LoadError through `c`.
    static void Read(const Json& j, V& v, ReadContext& c) {
        if constexpr (std::is_enum_v<V>) {
            const EnumType* e = FindEnumType(typeid(V));
            if (!e) c.Fail("enum type " + TypeName<V>() + " is not registered");
            if (!j.is_string()) c.Expected("the name of a " + e->name, j);
            const auto& name = j.get_ref<const std::string&>();
            for (const auto& [n, value] : e->values)
                if (n == name) {
                    v = static_cast<V>(value);
                    return;
                }
            std::string names;
            for (const auto& [n, value] : e->values) names += (names.empty() ? "" : ", ") + n;
            c.Fail("unknown " + e->name + " \"" + name + "\" (expected one of: " + names + ")");
        } else {
            const RecordType* t = FindRecordType(typeid(V));
            if (!t) c.Fail("field type " + TypeName<V>() + " is not registered");
            ReadRecord(*t, j, &v, c);
        }
    }
    /// Points the references `v` holds at their copies in `table`; others are kept.
    static void Remap(V& v, const RemapTable& table) {
        if constexpr (!std::is_enum_v<V>)
            if (const RecordType* t = FindRecordType(typeid(V))) RemapRecord(*t, &v, table);
    }
};

/// A JSON bool.
template <>
struct FieldTraits<bool> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, bool& v, ReadContext& c) {
        if (!j.is_boolean()) c.Expected("a bool", j);
        v = j.get<bool>();
    }
};

/// A JSON integer (not 1.5, not "1") within V's range: a value V cannot hold fails, never wraps.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static constexpr bool kMayHoldRefs = false;
    /// V's range, as far as a 64-bit signed integer reaches.
    static constexpr std::int64_t kLeast = static_cast<std::int64_t>(std::numeric_limits<V>::min());
    static constexpr std::int64_t kMost =
        static_cast<std::uint64_t>(std::numeric_limits<V>::max()) > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
            ? std::numeric_limits<std::int64_t>::max()
            : static_cast<std::int64_t>(std::numeric_limits<V>::max());
    static void Read(const Json& j, V& v, ReadContext& c) { v = static_cast<V>(ReadInteger(j, c, kLeast, kMost)); }
};

/// Any JSON number.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, V& v, ReadContext& c) { v = static_cast<V>(ReadNumber(j, c)); }
};

/// A JSON string.
template <>
struct FieldTraits<std::string> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, std::string& v, ReadContext& c) {
        if (!j.is_string()) c.Expected("a string", j);
        v = j.get<std::string>();
    }
};

/// An array of exactly N numbers.
template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, glm::vec<N, float, glm::defaultp>& v, ReadContext& c) {
        static const char* names[] = {"", "", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
        ReadFloats(j, c, &v[0], N, names[N]);
    }
};

/// [r, g, b] or [r, g, b, a] (alpha 1 when left out); the range is not checked.
template <>
struct FieldTraits<Color> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, Color& v, ReadContext& c);
};

/// An array of keys [time, value] (flat tangents) or [time, value, inTangent, outTangent].
template <>
struct FieldTraits<AnimationCurve> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, AnimationCurve& v, ReadContext& c);
};

/// {"colors": [[time, r, g, b], ...], "alphas": [[time, a], ...], "mode": "Blend"|"Fixed"}, each
/// key optional.
template <>
struct FieldTraits<Gradient> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, Gradient& v, ReadContext& c);
};

/// An array of layer numbers 0..31 ([] is no layer).
template <>
struct FieldTraits<LayerMask> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, LayerMask& v, ReadContext& c);
};

/// A JSON array of E; reading replaces the whole vector.
template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr bool kMayHoldRefs = FieldTraits<E>::kMayHoldRefs;
    static void Read(const Json& j, std::vector<E>& v, ReadContext& c) {
        if (!j.is_array()) c.Expected("an array", j);
        // Sized once so that queued references into the elements stay valid. Elements read before
        // (an earlier edit of the same field) may hold queued references too: their storage is
        // kept by the context instead of freed.
        if constexpr (kMayHoldRefs)
            if (!v.empty()) c.KeepReplaced(std::make_shared<std::vector<E>>(std::move(v)));
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(c, i);
            FieldTraits<E>::Read(j[i], v[i], c);
        }
    }
    static void Remap(std::vector<E>& v, const RemapTable& t) {
        if constexpr (kMayHoldRefs)
            for (auto& e : v) FieldTraits<E>::Remap(e, t);
    }
};

/// A JSON array of exactly N values of E.
template <class E, size_t N>
struct FieldTraits<std::array<E, N>> {
    static constexpr bool kMayHoldRefs = FieldTraits<E>::kMayHoldRefs;
    static void Read(const Json& j, std::array<E, N>& v, ReadContext& c) {
        if (!j.is_array() || j.size() != N) c.Expected("an array of " + std::to_string(N), j);
        for (size_t i = 0; i < N; ++i) {
            PathScope scope(c, i);
            FieldTraits<E>::Read(j[i], v[i], c);
        }
    }
    static void Remap(std::array<E, N>& v, const RemapTable& t) {
        if constexpr (kMayHoldRefs)
            for (auto& e : v) FieldTraits<E>::Remap(e, t);
    }
};

/// null (no object); {"ref": "A/B"}, an object of the same file, set once the whole file is read;
/// {"asset": path}, a prefab's template root (or its component) or a data asset, loaded at once.
/// "component": "TypeName" picks the component when the object holds several that fit.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool kMayHoldRefs = true;
    /// T is a data asset: only {"asset": path} is accepted.
    static constexpr bool kIsAsset = std::is_base_of_v<Asset, T>;

    /// Reads `j` into `v` (cleared first); a bad form, a missing file or a missing component
    /// throws LoadError through `c`, an unresolved "ref" when the file's references resolve.
    static void Read(const Json& j, Ref<T>& v, ReadContext& c) {
        v = nullptr;
        if (j.is_null()) return;
        if (!j.is_object()) c.Expected(kIsAsset ? "{\"asset\": path}" : "{\"ref\": path} or {\"asset\": path}", j);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "ref" && it.key() != "asset" && it.key() != "component") {
                PathScope scope(c, it.key());
                c.Fail("unknown reference key \"" + it.key() + "\" (expected ref, asset or component)");
            }
        std::string componentType;
        if (auto it = j.find("component"); it != j.end()) {
            PathScope scope(c, "component");
            if (!it->is_string()) c.Expected("a component type name", *it);
            componentType = it->get<std::string>();
        }
        if (auto it = j.find("asset"); it != j.end()) {
            PathScope scope(c, "asset");
            if (!it->is_string()) c.Expected("an asset path", *it);
            if (!c.Assets()) c.Fail("asset references are not available here");
            const std::string path = it->get<std::string>();
            if constexpr (kIsAsset) {
                const RecordType* t = FindRecordType(typeid(T));
                if (!t) c.Fail("asset type " + TypeName<T>() + " is not registered");
                v = Ref<T>(dynamic_cast<T*>(c.Assets()->LoadAsset(path, *t, c)));
            } else {
                GameObject* prefab = c.Assets()->LoadPrefab(path, c);
                const std::string err = Assign(*prefab, componentType, v);
                if (!err.empty()) c.Fail(err + " in prefab " + path);
            }
            return;
        }
        if constexpr (kIsAsset) {
            c.Fail("expected {\"asset\": path} for an asset reference");
        } else {
            auto it = j.find("ref");
            if (it == j.end()) c.Fail("a reference needs \"ref\" or \"asset\"");
            PathScope scope(c, "ref");
            if (!it->is_string()) c.Expected("an object path", *it);
            Ref<T>* slot = &v;
            c.AddReference(it->get<std::string>(),
                           [slot, componentType](GameObject& go) { return Assign(go, componentType, *slot); });
        }
    }

    /// Points `v` at the copy of its object when that was copied; otherwise keeps it.
    static void Remap(Ref<T>& v, const RemapTable& table) {
        if (T* p = v.Get()) {
            auto it = table.find(static_cast<const Object*>(p));
            if (it != table.end()) v = Ref<T>(dynamic_cast<T*>(it->second));
        }
    }

private:
    static std::string WantedName() {
        const RecordType* t = FindRecordType(typeid(T));
        return t ? t->name : TypeName<T>();
    }
    static std::string Assign(GameObject& go, const std::string& componentType, Ref<T>& v) {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (!componentType.empty()) return "a reference to an object takes no \"component\"";
            v = Ref<T>(&go);
            return "";
        } else if constexpr (std::is_same_v<T, Transform>) {
            v = Ref<T>(&go.GetTransform());
            return "";
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return ResolveComponent(
                go, componentType, [](Component* comp) { return dynamic_cast<T*>(comp) != nullptr; },
                [&v](Component* comp) { v = Ref<T>(dynamic_cast<T*>(comp)); }, WantedName());
        } else {
            return "this field cannot reference a scene object";
        }
    }
};

/// Reads `j` into `v` as FieldTraits<V> does and fails unless the value, or each component of a
/// vector, lies in `range`; `v` is left as it was when that fails. V is an integer, a floating
/// point type or a glm vector of floats.
template <class V>
void ReadWithin(const Json& j, V& v, const Within& range, ReadContext& c) {
    if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
        using Traits = FieldTraits<V>;
        const auto least = static_cast<std::int64_t>(std::max<double>(range.least, static_cast<double>(Traits::kLeast)));
        const auto most = static_cast<std::int64_t>(std::min<double>(range.most, static_cast<double>(Traits::kMost)));
        v = static_cast<V>(ReadInteger(j, c, least, most));
    } else if constexpr (std::is_floating_point_v<V>) {
        V read{};
        FieldTraits<V>::Read(j, read, c);
        CheckWithin(read, range, c);
        v = read;
    } else {
        static_assert(sizeof(typename V::value_type) > 0, "a range applies to numbers and vectors of them");
        V read{};
        FieldTraits<V>::Read(j, read, c);
        for (int i = 0; i < V::length(); ++i) {
            PathScope scope(c, static_cast<size_t>(i));
            CheckWithin(read[i], range, c);
        }
        v = read;
    }
}

} // namespace vesk
