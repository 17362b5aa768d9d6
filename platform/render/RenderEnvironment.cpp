/*
 * Keeps an environment listed in its scene's render world while it is switched on, and repairs its
 * fog distances on waking.
 */
#include "platform/render/RenderEnvironment.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"

namespace vesk {

RenderEnvironment* RenderEnvironment::Main(const Scene& scene) {
    // Find, unlike Of, makes no world, so a scene without one gives null.
    const RenderWorld* world = RenderWorld::Find(scene);
    return world ? world->First<RenderEnvironment>() : nullptr;
}

RenderEnvironment::~RenderEnvironment() { LeaveRenderWorld(*this); }

void RenderEnvironment::OnEnable() { JoinRenderWorld(*this); }

void RenderEnvironment::OnDisable() { LeaveRenderWorld(*this); }

void RenderEnvironment::Awake() {
    const std::string where = "RenderEnvironment on '" + Name() + "': ";
    if (!std::isfinite(fogStart) || fogStart < 0.0f) {
        Log::Error(where + "fogStart " + std::to_string(fogStart) + " is out of range (0 or more); using 0");
        fogStart = 0.0f;
    }
    // Comes after the fogStart repair because it compares with and builds on that value: fogStart
    // 250 with fogEnd 200 gives 251.
    if (!std::isfinite(fogEnd) || fogEnd <= fogStart) {
        const float used = fogStart + 1.0f;
        Log::Error(where + "fogEnd " + std::to_string(fogEnd) + " is out of range (above fogStart); using " + std::to_string(used));
        fogEnd = used;
    }
}

} // namespace vesk
