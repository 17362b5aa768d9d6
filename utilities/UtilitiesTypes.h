#pragma once

namespace vesk {

/// Registers the component, asset and record types of utilities/; safe to repeat. Needs the types
/// of core/ and the platform registered first.
void RegisterUtilitiesTypes();

} // namespace vesk
