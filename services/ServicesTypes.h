#pragma once

namespace vesk {

/// Registers the component and asset types of services/; safe to repeat. Needs the types of core/
/// and the folders below registered first.
void RegisterServicesTypes();

} // namespace vesk
