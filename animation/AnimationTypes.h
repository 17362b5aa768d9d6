#pragma once

namespace vesk {

/// Registers the animation components, records and settings assets of animation/ (and, first,
/// those of utilities/ and core/).
void RegisterAnimationTypes();

} // namespace vesk
