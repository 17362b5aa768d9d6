#pragma once

namespace vesk {

/// Registers the component and asset types of services/ (and, first, those of progression/).
void RegisterServicesTypes();

} // namespace vesk
