#pragma once

namespace vesk {

/// Registers the component and record types of ride/; safe to repeat. Needs the types of interface/
/// and the folders below registered first.
void RegisterRideTypes();

} // namespace vesk
