#include "platform/PlatformTypes.h"

#include "platform/animator/RigTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/camera/CameraTypes.h"
#include "platform/devconsole/DevConsoleTypes.h"
#include "platform/events/EventTypes.h"
#ifndef VESK_WEB
#include "platform/navigation/NavigationTypes.h"
#endif
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"

namespace vesk {

// The one place that knows every facility; each registers its own types and repeats as a no-op.
void RegisterPlatformTypes() {
    RegisterSceneTypes();
    RegisterTweenTypes();
    RegisterAudioTypes();
    RegisterDevConsoleTypes();
    RegisterCameraTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterEventTypes();
    RegisterPhysicsTypes();
    // The web build has no navigation (no Recast/Detour there).
#ifndef VESK_WEB
    RegisterNavigationTypes();
#endif
    RegisterRigTypes();
}

} // namespace vesk
