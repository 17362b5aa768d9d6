#include "ride/RideTypes.h"

#include "interface/InterfaceTypes.h"
#include "platform/data/TypeRegistry.h"

namespace vesk {

void RegisterRideTypes() {
    RegisterInterfaceTypes();
    static bool done = false;
    if (done) return;
    done = true;
    // Each ride component registers here, with its editor-set fields.
}

} // namespace vesk
