#pragma once

namespace vesk {

/// Registers the animation components, records and settings assets of animation/; safe to repeat.
/// Needs the types of utilities/ and the folders below registered first.
void RegisterAnimationTypes();

} // namespace vesk
