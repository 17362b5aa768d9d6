#pragma once

namespace vesk {

/// Registers the component and record types of ride/ (and, first, those of the folders below).
void RegisterRideTypes();

} // namespace vesk
