/*
 * Lets CoreSettings decide whether FindLazy may create a service the scene lacks.
 */
#include "core/LazySugar.h"

#include "core/CoreSettings.h"

namespace vesk {

bool LazyRuntimeCreationEnabled(const Scene& scene) {
    return CoreSettings::InstanceOrDefaults(scene).lazyRuntimeCreationEnabled;
}

} // namespace vesk
