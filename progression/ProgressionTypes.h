#pragma once

namespace vesk {

/// Registers the component types of progression/ (and, first, those of animation/, utilities/ and core/).
void RegisterProgressionTypes();

} // namespace vesk
