#pragma once

#include <cstdint>

namespace vesk::bench {

/// Heap allocations made by this process so far (operator new is counted in AllocationCounter.cpp).
uint64_t AllocationCount();

} // namespace vesk::bench
