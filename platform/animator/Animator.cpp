/*
 * Keeps live parameter values in a slot table built from the editable `parameters` list and looked
 * up by hashed name. The read, write and trigger methods go through FindSlot, which first brings
 * the table up to date, then matches id and type, and has a mismatch reported once per id. Because
 * the table is a cache, const methods rebuild it too, and a slot pointer holds only until the next
 * rebuild.
 */
#include "platform/animator/Animator.h"

#include <algorithm>

#include "platform/base/Error.h"
#include "platform/log/Log.h"

namespace vesk {
namespace {

std::string_view TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "unknown";
}

} // namespace

int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended, so the id does not depend on
        // whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::AddParameter(const std::string& name, AnimatorParameterType type, float defaultFloat, bool defaultBool) {
    if (name.empty()) throw Error("Animator on '" + Name() + "': a parameter needs a name");
    for (AnimatorParameter& p : parameters) {
        if (p.name != name) continue;
        if (p.type != type)
            throw Error("Animator on '" + Name() + "': parameter '" + name + "' is already a " +
                        std::string(TypeName(p.type)));
        // Changes the declaration only: SyncSlots does not compare defaults, so a slot that
        // already exists keeps its current value.
        p.defaultFloat = defaultFloat;
        p.defaultBool = defaultBool;
        return;
    }
    parameters.push_back({name, type, defaultFloat, defaultBool});
}

void Animator::SyncSlots() const {
    bool same = slotNames_.size() == parameters.size();
    // A size mismatch skips the loop, which keeps the indexing of slotNames_ and slots_ in range.
    for (std::size_t i = 0; same && i < parameters.size(); ++i)
        same = slotNames_[i] == parameters[i].name && slots_[i].type == parameters[i].type;
    if (same) return;
    // Values of parameters that survive the edit are kept.
    std::vector<Slot> slots;
    slots.reserve(parameters.size());
    for (const AnimatorParameter& p : parameters) {
        // A trigger starts clear even if defaultBool is set.
        Slot slot{StringToHash(p.name), p.type, p.defaultFloat, p.type == AnimatorParameterType::Bool && p.defaultBool};
        // Matched by id and type, not position: reordering keeps values, while a renamed or
        // retyped parameter starts from its default.
        for (const Slot& old : slots_)
            if (old.id == slot.id && old.type == slot.type) slot = old;
        slots.push_back(slot);
    }
    slots_ = std::move(slots);
    // Must stay parallel to slots_, index for index; the comparison above and ReportOnce rely on
    // it.
    slotNames_.clear();
    for (const AnimatorParameter& p : parameters) slotNames_.push_back(p.name);
}

bool Animator::HasParameter(int id) const {
    SyncSlots();
    return std::any_of(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; });
}

void Animator::ReportOnce(int id, AnimatorParameterType type, std::string_view op, std::string_view name) const {
    // Keyed by id alone, so after a failed GetFloat a failed SetBool on the same id logs nothing.
    if (std::find(reported_.begin(), reported_.end(), id) != reported_.end()) return;
    reported_.push_back(id);
    std::string label = name.empty() ? std::string("with id ").append(std::to_string(id))
                                     : std::string("'").append(name).append("'");
    // A declared name with this id wins, so a call by bare id to a parameter of the wrong type
    // still names it.
    for (std::size_t i = 0; i < slotNames_.size(); ++i)
        if (slots_[i].id == id) label = "'" + slotNames_[i] + "'";
    Log::Error("Animator on '" + Name() + "': " + std::string(op) + " needs a " + std::string(TypeName(type)) +
               " parameter, but parameter " + label + " is not declared as one");
}

Animator::Slot* Animator::FindSlot(int id, AnimatorParameterType type, std::string_view op,
                                   std::string_view name) const {
    SyncSlots();
    for (Slot& s : slots_)
        if (s.id == id) {
            // A trigger reads as a bool, as its state is a switch.
            const bool fits = s.type == type || (type == AnimatorParameterType::Bool && op == "GetBool" &&
                                                 s.type == AnimatorParameterType::Trigger);
            if (fits) return &s;
            // The first slot with the id decides; later ones are not tried.
            break;
        }
    ReportOnce(id, type, op, name);
    return nullptr;
}

float Animator::ReadFloat(int id, std::string_view name) const {
    const Slot* s = FindSlot(id, AnimatorParameterType::Float, "GetFloat", name);
    return s ? s->number : 0.0f;
}

void Animator::WriteFloat(int id, std::string_view name, float value) {
    if (Slot* s = FindSlot(id, AnimatorParameterType::Float, "SetFloat", name)) s->number = value;
}

bool Animator::ReadBool(int id, std::string_view name) const {
    const Slot* s = FindSlot(id, AnimatorParameterType::Bool, "GetBool", name);
    return s && s->flag;
}

void Animator::WriteBool(int id, std::string_view name, bool value) {
    if (Slot* s = FindSlot(id, AnimatorParameterType::Bool, "SetBool", name)) s->flag = value;
}

void Animator::WriteTrigger(int id, std::string_view name, bool set) {
    if (Slot* s = FindSlot(id, AnimatorParameterType::Trigger, set ? "SetTrigger" : "ResetTrigger", name))
        s->flag = set;
}

bool Animator::TakeTrigger(int id, std::string_view name) {
    Slot* s = FindSlot(id, AnimatorParameterType::Trigger, "ConsumeTrigger", name);
    // Setting a trigger twice before this call still yields true once, since the state is a flag,
    // not a count.
    if (!s || !s->flag) return false;
    s->flag = false;
    return true;
}

} // namespace vesk
