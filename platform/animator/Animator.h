#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace vesk {

/// Kind of value an animator parameter holds.
enum class AnimatorParameterType {
    Float,   ///< a number
    Bool,    ///< a switch that stays as set
    Trigger, ///< a switch that stays set until it is reset or consumed once
};

/// One declared parameter of an animator; editor-set.
struct AnimatorParameter {
    std::string name;                                          ///< unique within the animator
    AnimatorParameterType type = AnimatorParameterType::Float; ///< kind of value
    float defaultFloat = 0.0f;                                 ///< starting value of a Float parameter
    bool defaultBool = false;                                  ///< starting value of a Bool parameter
};

/// Named animation parameters that procedural-animation components read every frame. Hot paths
/// address a parameter by its id (`StringToHash(name)`, computed once); the name overloads hash
/// on every call. Reading or writing a parameter that is not declared with that type logs one
/// error per animator and parameter, and reads give 0 / false.
class Animator final : public Component {
public:
    /// Declared parameters; editor-set (AddParameter adds more from code).
    std::vector<AnimatorParameter> parameters;

    /// Stable id of a parameter name (32-bit FNV-1a).
    static int StringToHash(std::string_view name);

    /// Declares a parameter (replacing the default of one with the same name and type); raises
    /// Error when the name is empty or already used by a parameter of another type.
    void AddParameter(const std::string& name, AnimatorParameterType type, float defaultFloat = 0.0f,
                      bool defaultBool = false);
    /// Whether a parameter with this id (of any type) is declared.
    bool HasParameter(int id) const;

    /// Float parameter value; 0 when missing.
    float GetFloat(int id) const { return ReadFloat(id, {}); }
    float GetFloat(std::string_view name) const { return ReadFloat(StringToHash(name), name); }
    void SetFloat(int id, float value) { WriteFloat(id, {}, value); }
    void SetFloat(std::string_view name, float value) { WriteFloat(StringToHash(name), name, value); }
    /// Bool parameter value (or whether a trigger is set); false when missing.
    bool GetBool(int id) const { return ReadBool(id, {}); }
    bool GetBool(std::string_view name) const { return ReadBool(StringToHash(name), name); }
    void SetBool(int id, bool value) { WriteBool(id, {}, value); }
    void SetBool(std::string_view name, bool value) { WriteBool(StringToHash(name), name, value); }
    /// Sets a trigger; it stays set until ResetTrigger or one ConsumeTrigger.
    void SetTrigger(int id) { WriteTrigger(id, {}, true); }
    void SetTrigger(std::string_view name) { WriteTrigger(StringToHash(name), name, true); }
    void ResetTrigger(int id) { WriteTrigger(id, {}, false); }
    void ResetTrigger(std::string_view name) { WriteTrigger(StringToHash(name), name, false); }
    /// True once for each SetTrigger (then the trigger is clear); false when not set or missing.
    bool ConsumeTrigger(int id) { return TakeTrigger(id, {}); }
    bool ConsumeTrigger(std::string_view name) { return TakeTrigger(StringToHash(name), name); }

private:
    struct Slot {
        int id;
        AnimatorParameterType type;
        float number;
        bool flag;
    };

    // Rebuilds the value table from `parameters` when they were edited since the last access.
    void SyncSlots() const;
    Slot* FindSlot(int id, AnimatorParameterType type, std::string_view op, std::string_view name) const;
    // `name` is the caller's parameter name for the error message, empty when it passed an id.
    float ReadFloat(int id, std::string_view name) const;
    void WriteFloat(int id, std::string_view name, float value);
    bool ReadBool(int id, std::string_view name) const;
    void WriteBool(int id, std::string_view name, bool value);
    void WriteTrigger(int id, std::string_view name, bool set);
    bool TakeTrigger(int id, std::string_view name);
    void ReportOnce(int id, AnimatorParameterType type, std::string_view op, std::string_view name) const;

    mutable std::vector<Slot> slots_;
    mutable std::vector<std::string> slotNames_; // names the slots were built from
    mutable std::vector<int> reported_;          // ids already reported as missing
};

} // namespace vesk
