#pragma once

namespace vesk {

/// Registers the component, asset and record types of core/ with the type registry.
void RegisterCoreTypes();

} // namespace vesk
