#pragma once

#include <cstdint>

namespace vesk::bench {

/// Heap blocks this process (every thread, every library) has asked for so far: each call of
/// malloc, calloc, realloc, reallocarray, posix_memalign, aligned_alloc, memalign, valloc or
/// pvalloc, and so each operator new, which allocates through them. Memory a library maps
/// directly from the system (mmap) is not a heap block and is not counted.
uint64_t AllocationCount();

} // namespace vesk::bench
