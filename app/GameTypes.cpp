#include "app/GameTypes.h"

#include "platform/engine/Engine.h"

namespace vesk::app {

void RegisterGameTypes() { RegisterPlatformTypes(); }

} // namespace vesk::app
