/*
 * Describes the service components and the settings asset to the type registry, with their base
 * types and the fields that can be reached by name.
 */
#include "services/ServicesTypes.h"

#include "core/GameStateMachineUser.h"
#include "platform/data/FieldTraits.h"
#include "services/Analytics.h"
#include "services/CheatConsole.h"
#include "services/ServicesSettings.h"
#include "services/ShowDebugConsoleOnClick.h"

namespace vesk {

void RegisterServicesTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // Analytics is registered first and stands for the whole set: once it is found, a repeated
    // call leaves before registering anything twice.
    if (r.Find<Analytics>()) return;
    r.Component<Analytics>("Analytics").Base<GameStateMachineUser>();
    r.Asset<ServicesSettings>("ServicesSettings").Field("attributionKey", &ServicesSettings::attributionKey);
    r.Component<CheatConsole>("CheatConsole")
        .Base<SmartScript>()
        .Field("_money", &CheatConsole::_money)
        .Field("_levelsPassed", &CheatConsole::_levelsPassed);
    r.Component<ShowDebugConsoleOnClick>("ShowDebugConsoleOnClick").Base<SmartScript>();
}

} // namespace vesk
