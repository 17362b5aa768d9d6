/*
 * Holds one RecordType per C++ type, finds it by name or by type, and copies or remaps an object's
 * fields through the functions stored in its entry. types_ owns the entries while the maps hold
 * plain pointers to them, which stay valid as the vector grows because each entry is allocated on
 * its own.
 */
#include "platform/scene/TypeRegistry.h"

namespace vesk {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

RecordType& TypeRegistry::Add(std::string name, RecordKind kind, std::type_index type) {
    // Registering again (a second engine in the same process) rebuilds the entry in place.
    if (auto it = byType_.find(type); it != byType_.end()) {
        RecordType& t = *it->second;
        // The old name must go before the reset clears it, or a renamed type would still be found
        // under it. The reset also drops the old fields, so a builder does not append duplicates.
        byName_.erase(t.name);
        t = RecordType{};
        t.name = std::move(name);
        t.kind = kind;
        t.cppType = type;
        byName_[t.name] = &t;
        return t;
    }
    auto t = std::make_unique<RecordType>();
    t->name = std::move(name);
    t->kind = kind;
    t->cppType = type;
    RecordType& ref = *t;
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(t));
    return ref;
}

const RecordType* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const RecordType* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumType* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

const FieldInfo* RecordType::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

bool RecordType::IsA(const RecordType& other) const {
    // Comparing addresses is enough because a type keeps one entry, rebuilt in place.
    for (const RecordType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void RecordType::CopyFields(const void* from, void* to) const {
    for (const FieldInfo& f : fields) f.copy(from, to);
}

void RecordType::RemapFields(void* owner, const RemapTable& table) const {
    // Calling an empty std::function throws, so fields without references are skipped.
    for (const FieldInfo& f : fields)
        if (f.remap) f.remap(owner, table);
}

} // namespace vesk
