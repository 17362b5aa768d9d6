#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Error.h"
#include "platform/base/Object.h"
#include "platform/base/TypeName.h"
#include "platform/scene/FrameHooks.h"

namespace vesk {

class Asset;
class Component;
class ReadContext;

// The JSON form of field type V, defined with the field readers (platform/data/FieldTraits.h),
// which registration code includes; a field of a type without one does not compile.
template <class V, class = void>
struct FieldTraits;

/// The allowed values of a numeric field whose size costs memory or time (a count, a length, a
/// speed), both ends included: registered with the field, and a value outside is a load error
/// that names the range.
struct Within {
    /// Smallest value allowed.
    double least;
    /// Largest value allowed.
    double most;
};
/// One editor-set field of a record: how to read it from JSON, copy it and remap its references.
struct FieldInfo {
    /// The field's code name, as scene files spell it ("_restLength").
    std::string name;
    /// Reads a JSON value into the field of `owner`; bad values throw LoadError through the context.
    std::function<void(const nlohmann::json&, void* owner, ReadContext&)> read;
    /// Copies the field from one record to another of the same type (for Instantiate).
    std::function<void(const void* from, void* to)> copy;
    /// Points the references the field holds at their copies; empty when it holds no reference.
    std::function<void(void* owner, const RemapTable&)> remap;
};

/// What a registered type is: a nested record (a field's type), a component or a data asset.
enum class RecordKind { Plain, Component, Asset };

/// A registered type: a component, a data asset or a plain nested record.
struct RecordType {
    /// The registered name: "type" in scene files, and the name in errors.
    std::string name;
    /// Component, asset or plain record.
    RecordKind kind = RecordKind::Plain;
    /// The registered base type, or nullptr.
    const RecordType* base = nullptr;
    /// The C++ type registered.
    std::type_index cppType = typeid(void);
    /// The editor-set fields, inherited first, in registration order.
    std::vector<FieldInfo> fields;
    /// Makes a new component of the type; empty unless the kind is Component.
    std::function<std::unique_ptr<Component>()> createComponent;
    /// The frame passes whose hook the component type overrides; every pass unless registration
    /// knows the class.
    FrameHooks frameHooks = kAllFrameHooks;
    /// Makes a new asset of the type; empty unless the kind is Asset.
    std::function<std::unique_ptr<Asset>()> createAsset;
    /// The object as a pointer to this type, or nullptr when it is not one; empty for plain records.
    std::function<void*(Object*)> self;

    /// The field of that code name (own or inherited), or nullptr; a linear scan.
    const FieldInfo* FindField(std::string_view field) const;
    /// This type or one derived from `other` (by registered bases).
    bool IsA(const RecordType& other) const;
    /// Copies every registered field of `from` to `to`, both pointers to this type.
    void CopyFields(const void* from, void* to) const;
    /// Points the references in `owner`'s fields found in `table` at their copies; others are kept.
    void RemapFields(void* owner, const RemapTable& table) const;
};
/// Component types are the record types of kind Component.
using ComponentType = RecordType;

/// Names and numbers of one registered enum.
struct EnumType {
    /// The registered name, used in errors.
    std::string name;
    /// Each value's name (as scene files spell it) and number, in registration order.
    std::vector<std::pair<std::string, int>> values;
};

template <class T>
class RecordBuilder;

/// Every component, asset and record type registers here once: name, base, factory and fields.
/// The same entries load JSON, copy objects for Instantiate and list fields in tools.
class TypeRegistry {
public:
    /// The process's one registry; entries live as long as the process.
    static TypeRegistry& Get();

    /// Registers component T under `name` with its factory; add its fields on the builder.
    /// Registering T again rebuilds its entry in place (the same RecordType address).
    template <class T>
    RecordBuilder<T> Component(std::string name);
    /// Registers data asset T under `name` with its factory, as Component does.
    template <class T>
    RecordBuilder<T> Asset(std::string name);
    /// Registers T as a plain record (a field type read from a JSON object of its fields).
    template <class T>
    RecordBuilder<T> Record(std::string name);
    /// Registers the value names of enum E, which scene files then spell by name; again replaces them.
    template <class E>
    void Enum(std::string name, std::vector<std::pair<std::string, E>> values);

    /// The type registered under `name`, or nullptr.
    const RecordType* Find(std::string_view name) const;
    /// The entry of a C++ type, or nullptr when it was never registered.
    const RecordType* Find(std::type_index type) const;
    /// The entry of T, or nullptr when it was never registered.
    template <class T>
    const RecordType* Find() const { return Find(typeid(T)); }
    /// The registered enum of a C++ enum type, or nullptr.
    const EnumType* FindEnum(std::type_index type) const;
    /// Every registered type, in the order first registered.
    const std::vector<std::unique_ptr<RecordType>>& Types() const { return types_; }

private:
    RecordType& Add(std::string name, RecordKind kind, std::type_index type);

    std::vector<std::unique_ptr<RecordType>> types_;
    std::unordered_map<std::string, RecordType*> byName_;
    std::unordered_map<std::type_index, RecordType*> byType_;
    std::unordered_map<std::type_index, EnumType> enums_;
};

/// Fluent registration of one type's fields: `.Field("_restLength", &PhysicalWheel::_restLength)`.
template <class T>
class RecordBuilder {
public:
    /// Adds to the entry `type`.
    explicit RecordBuilder(RecordType& type) : type_(type) {}

    /// Inherits the registered fields (and the registered base) of B, which must be registered
    /// with its fields first (else Error; checked builds stop at an assertion); call it before Field.
    template <class B>
    RecordBuilder& Base() {
        const RecordType* base = TypeRegistry::Get().Find<B>();
        VESK_ASSERT(base != nullptr);
        if (!base) throw Error("base type " + TypeName<B>() + " of " + type_.name + " is not registered");
        type_.base = base;
        for (const FieldInfo& f : base->fields) {
            FieldInfo g{f.name, nullptr, nullptr, nullptr};
            g.read = [r = f.read](const nlohmann::json& j, void* p, ReadContext& c) { r(j, AsBase<B>(p), c); };
            g.copy = [cp = f.copy](const void* a, void* b) { cp(AsBase<B>(const_cast<void*>(a)), AsBase<B>(b)); };
            if (f.remap) g.remap = [rm = f.remap](void* p, const RemapTable& t) { rm(AsBase<B>(p), t); };
            type_.fields.push_back(std::move(g));
        }
        return *this;
    }

    /// Registers `member` under `name`, its code name; V needs a JSON form (see FieldTraits).
    template <class V, class C>
    RecordBuilder& Field(std::string name, V C::*member) {
        return Add(std::move(name), member, [member](const nlohmann::json& j, void* p, ReadContext& c) {
            FieldTraits<V>::Read(j, static_cast<T*>(p)->*member, c);
        });
    }
    /// Registers a numeric field (or a vector of numbers) whose values must lie in `range`: for
    /// numbers that size an allocation or a loop, so that one value in a file cannot cost the
    /// machine's memory or minutes of work.
    template <class V, class C>
    RecordBuilder& Field(std::string name, V C::*member, Within range) {
        return Add(std::move(name), member, [member, range](const nlohmann::json& j, void* p, ReadContext& c) {
            ReadWithin(j, static_cast<T*>(p)->*member, range, c);
        });
    }
    /// Registers a string `member` holding a path below the asset folder to a file of `kind`
    /// ("texture"); a path that leads out of the folder is a load error (see CheckAssetPath).
    template <class C>
    RecordBuilder& PathField(std::string name, const char* kind, std::string C::*member) {
        return Add(std::move(name), member, [member, kind](const nlohmann::json& j, void* p, ReadContext& c) {
            ReadAssetPath(j, static_cast<T*>(p)->*member, kind, c);
        });
    }

private:
    template <class V, class C, class Read>
    RecordBuilder& Add(std::string name, V C::*member, Read read) {
        FieldInfo f{std::move(name), std::move(read), nullptr, nullptr};
        f.copy = [member](const void* a, void* b) { static_cast<T*>(b)->*member = static_cast<const T*>(a)->*member; };
        if constexpr (FieldTraits<V>::kMayHoldRefs)
            f.remap = [member](void* p, const RemapTable& t) { FieldTraits<V>::Remap(static_cast<T*>(p)->*member, t); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    template <class B>
    static void* AsBase(void* p) { return static_cast<B*>(static_cast<T*>(p)); }

    RecordType& type_;
};

template <class T>
RecordBuilder<T> TypeRegistry::Component(std::string name) {
    RecordType& t = Add(std::move(name), RecordKind::Component, typeid(T));
    t.createComponent = [] { return std::unique_ptr<vesk::Component>(std::make_unique<T>()); };
    t.frameHooks = FrameHooksOf<T>();
    t.self = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return RecordBuilder<T>(t);
}

template <class T>
RecordBuilder<T> TypeRegistry::Asset(std::string name) {
    RecordType& t = Add(std::move(name), RecordKind::Asset, typeid(T));
    t.createAsset = [] { return std::unique_ptr<vesk::Asset>(std::make_unique<T>()); };
    t.self = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return RecordBuilder<T>(t);
}

template <class T>
RecordBuilder<T> TypeRegistry::Record(std::string name) {
    return RecordBuilder<T>(Add(std::move(name), RecordKind::Plain, typeid(T)));
}

template <class E>
void TypeRegistry::Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
    EnumType e{std::move(name), {}};
    for (auto& [n, v] : values) e.values.emplace_back(n, static_cast<int>(v));
    enums_[typeid(E)] = std::move(e);
}

} // namespace vesk
