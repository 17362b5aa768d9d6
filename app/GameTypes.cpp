#include "app/GameTypes.h"

#include "services/ServicesTypes.h"

namespace vesk::app {

void RegisterGameTypes() { RegisterServicesTypes(); }

} // namespace vesk::app
