#pragma once

#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Runs one callback of `component`; a std::exception it throws is logged as "<hook> of <Type> on
/// '<object>' failed: <what>" and goes no further, so one broken component never stops the others.
template <class F>
void CallGuarded(const Component& component, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " of " + component.TypeLabel() + " on '" + component.Name() + "' failed: " + e.what());
    }
}

} // namespace vesk
