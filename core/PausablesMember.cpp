/*
 * On waking, looks up the hub through the object's own scene and joins its list; without a hub
 * nothing is added.
 */
#include "core/PausablesMember.h"

#include "core/LazySugar.h"
#include "core/PausablesHub.h"
#include "platform/base/Error.h"
#include "platform/scene/GameObject.h"

namespace vesk {

void PausablesMember::Awake() {
    PausablesHub* hub = LazySugar::FindLazy<PausablesHub>(GetGameObject().GetScene());
    if (!hub) throw Error("PausablesHub NOT found for " + GetGameObject().Name() + "!");
    hub->AddPausable(*this);
}

} // namespace vesk
