/*
 * Re-parents its object in Start to a canvas it looks up; without one, the parent stays as it was.
 */
#include "interface/CanvasChild.h"

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace vesk {

void CanvasChild::Start() {
    Canvas* canvas = Find<Canvas>();
    if (!canvas) {
        Log::Error("CanvasChild on " + Name() + ": the scene has no canvas to move under");
        return;
    }
    GetTransform().SetParent(&canvas->GetTransform());
}

} // namespace vesk
