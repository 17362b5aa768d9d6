#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/render/EnabledList.h"

namespace vesk {

Light* Light::Main() { return Engine::Exists() ? EnabledList<Light>::FirstIn(Engine::Get().ActiveScene()) : nullptr; }

Light::~Light() { EnabledList<Light>::Remove(this); }

void Light::OnEnable() { EnabledList<Light>::Add(this); }

void Light::OnDisable() { EnabledList<Light>::Remove(this); }

} // namespace vesk
