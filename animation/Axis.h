#pragma once

#include <cstdint>

namespace vesk {

/// One of the three space axes, stored as its index.
enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

} // namespace vesk
