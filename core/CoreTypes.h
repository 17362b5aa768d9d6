#pragma once

namespace vesk {

/// Registers the component, asset and record types of core/ with the type registry; safe to repeat.
/// Needs the platform types registered first.
void RegisterCoreTypes();

} // namespace vesk
