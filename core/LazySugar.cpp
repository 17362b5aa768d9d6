#include "core/LazySugar.h"

#include "core/CoreSettings.h"

namespace vesk {

bool LazyRuntimeCreationEnabled() { return CoreSettings::InstanceOrDefaults().lazyRuntimeCreationEnabled; }

} // namespace vesk
