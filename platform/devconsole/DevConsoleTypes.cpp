/*
 * Describes the settings asset to the type registry, pairing each field name with its member.
 */
#include "platform/devconsole/DevConsoleTypes.h"

#include "platform/data/FieldTraits.h"
#include "platform/devconsole/DevConsoleSettings.h"

namespace vesk {

void RegisterDevConsoleTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // Already registered, so a repeated call adds nothing.
    if (r.Find<DevConsoleSettings>()) return;
    r.Asset<DevConsoleSettings>("DevConsoleSettings")
        .Field("enabled", &DevConsoleSettings::enabled)
        .Field("toggleKey", &DevConsoleSettings::toggleKey)
        .Field("maxLogLines", &DevConsoleSettings::maxLogLines);
}

} // namespace vesk
