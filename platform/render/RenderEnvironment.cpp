#include "platform/render/RenderEnvironment.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/EnabledList.h"

namespace vesk {

RenderEnvironment* RenderEnvironment::Main() {
    return Engine::Exists() ? EnabledList<RenderEnvironment>::FirstIn(Engine::Get().ActiveScene()) : nullptr;
}

RenderEnvironment::~RenderEnvironment() { EnabledList<RenderEnvironment>::Remove(this); }

void RenderEnvironment::OnEnable() { EnabledList<RenderEnvironment>::Add(this); }

void RenderEnvironment::OnDisable() { EnabledList<RenderEnvironment>::Remove(this); }

void RenderEnvironment::Awake() {
    const std::string where = "RenderEnvironment on '" + Name() + "': ";
    if (!std::isfinite(fogStart) || fogStart < 0.0f) {
        Log::Error(where + "fogStart " + std::to_string(fogStart) + " is out of range (0 or more); using 0");
        fogStart = 0.0f;
    }
    if (!std::isfinite(fogEnd) || fogEnd <= fogStart) {
        const float used = fogStart + 1.0f;
        Log::Error(where + "fogEnd " + std::to_string(fogEnd) + " is out of range (above fogStart); using " + std::to_string(used));
        fogEnd = used;
    }
}

} // namespace vesk
