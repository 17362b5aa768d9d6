/*
 * Holds a process-wide table from C++ type to the methods that event calls may name. Add fills it
 * by exact type, while Find starts at a type and climbs its bases, so a derived type's own entry
 * hides a base's entry of the same name.
 */
#include "platform/events/MethodRegistry.h"

#include <deque>
#include <unordered_map>

#include "platform/scene/TypeRegistry.h"

namespace vesk {
namespace {

// A deque per type keeps every entry at its address, so loaded calls may hold pointers to them.
std::unordered_map<std::type_index, std::deque<InvokableMethod>>& Table() {
    // Built on first use, so registration does not depend on the order in which static objects are
    // initialised.
    static std::unordered_map<std::type_index, std::deque<InvokableMethod>> table;
    return table;
}

const InvokableMethod* FindOwn(std::type_index type, std::string_view name) {
    auto it = Table().find(type);
    if (it == Table().end()) return nullptr;
    for (const InvokableMethod& m : it->second)
        if (m.name == name) return &m;
    return nullptr;
}

} // namespace

void MethodRegistry::Add(std::type_index type, InvokableMethod method) {
    std::deque<InvokableMethod>& list = Table()[type];
    for (InvokableMethod& m : list)
        if (m.name == method.name) {
            // Overwrites in place, so calls that already point to this entry run the new method.
            m = std::move(method);
            return;
        }
    list.push_back(std::move(method));
}

const InvokableMethod* MethodRegistry::Find(const RecordType& type, std::string_view name) {
    for (const RecordType* t = &type; t; t = t->base)
        if (const InvokableMethod* m = FindOwn(t->cppType, name)) return m;
    return nullptr;
}

std::string MethodRegistry::NamesOf(const RecordType& type) {
    std::string names;
    for (const RecordType* t = &type; t; t = t->base) {
        auto it = Table().find(t->cppType);
        if (it == Table().end()) continue;
        // Lists a name only where Find would pick this very entry: if a type and its base both
        // register "Play", it appears once.
        for (const InvokableMethod& m : it->second)
            if (Find(type, m.name) == &m) names += (names.empty() ? "" : ", ") + m.name;
    }
    return names;
}

const char* DescribeArgumentKind(EventArgumentKind kind) {
    switch (kind) {
    case EventArgumentKind::None: return "nothing";
    case EventArgumentKind::Bool: return "a bool";
    case EventArgumentKind::Int: return "an int";
    case EventArgumentKind::Float: return "a float";
    case EventArgumentKind::String: return "a string";
    }
    // Reached only by a value outside the enumerators.
    return "nothing";
}

} // namespace vesk
