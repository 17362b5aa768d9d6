/*
 * Holds the one-shot lookup options: the setters return the component for chaining, and
 * ResetParameters restores the defaults.
 */
#include "core/SmartScriptAlloc.h"

#include "core/CoreSettings.h"

namespace vesk {

bool SmartScriptAlloc::IsAllocationEnabled() const {
    // After NoAlloc() the test ends at _isAlloc, without consulting the settings.
    return _isAlloc && CoreSettings::InstanceOrDefaults(GetGameObject().GetScene()).allocationEnabled;
}

SmartScriptAlloc& SmartScriptAlloc::NoAlloc() {
    _isAlloc = false;
    return *this;
}

SmartScriptAlloc& SmartScriptAlloc::CanBeNull() {
    _canBeNull = true;
    return *this;
}

void SmartScriptAlloc::ResetParameters() {
    _canBeNull = false;
    _isAlloc = true;
}

} // namespace vesk
