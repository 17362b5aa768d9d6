#pragma once

#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"

namespace vesk {

/// The T on `self`'s own object. When there is none, logs one error naming `self`, its object
/// and `requiredName`, switches `self` off and returns nullptr; the caller then stays idle.
template <class T>
T* RequireComponent(Component& self, std::string_view requiredName) {
    if (T* found = self.GetComponent<T>()) return found;
    Log::Error(self.TypeLabel() + " on '" + self.Name() + "' needs a " + std::string(requiredName) +
               " on the same object; the component is switched off");
    self.SetEnabled(false);
    return nullptr;
}

} // namespace vesk
