/*
 * Checks the configured frame rate at start and passes it to the scene's time service.
 */
#include "utilities/FPSBooster.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

void FPSBooster::Start() {
    // 60 and -1 pass; 0 or -5 is logged and changes nothing.
    if (_desiredFPS <= 0 && _desiredFPS != -1) {
        Log::Error("FPSBooster on '" + Name() + "': _desiredFPS must be above 0 or -1, got " +
                   std::to_string(_desiredFPS) + "; target frame rate left unchanged");
        return;
    }
    GetGameObject().GetScene().Services().GetTime().SetTargetFrameRate(_desiredFPS);
}

} // namespace vesk
