#include "app/GameTypes.h"

#include "utilities/UtilitiesTypes.h"

namespace vesk::app {

void RegisterGameTypes() { RegisterUtilitiesTypes(); }

} // namespace vesk::app
