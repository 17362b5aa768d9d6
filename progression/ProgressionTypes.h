#pragma once

namespace vesk {

/// Registers the component types of progression/; safe to repeat. Needs the types of core/ and the
/// folders below registered first.
void RegisterProgressionTypes();

} // namespace vesk
