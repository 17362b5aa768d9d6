#pragma once

namespace vesk {

/// Registers the component, asset and record types of utilities/ (and, first, those of core/).
void RegisterUtilitiesTypes();

} // namespace vesk
