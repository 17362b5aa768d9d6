#include "services/ServicesTypes.h"

#include "core/GameStateMachineUser.h"
#include "platform/data/TypeRegistry.h"
#include "progression/ProgressionTypes.h"
#include "services/Analytics.h"
#include "services/ServicesSettings.h"

namespace vesk {

void RegisterServicesTypes() {
    RegisterProgressionTypes();
    TypeRegistry& r = TypeRegistry::Get();
    if (r.Find<Analytics>()) return;
    r.Component<Analytics>("Analytics").Base<GameStateMachineUser>();
    r.Asset<ServicesSettings>("ServicesSettings").Field("attributionKey", &ServicesSettings::attributionKey);
}

} // namespace vesk
