#pragma once

#include <cstddef>

namespace vesk {

/// Recycles the frames of finished routines: a frame of up to kMaxPooledBytes goes back to a
/// free list of its size class when its routine ends, and the next routine of that class takes
/// it, so a routine started on every landing allocates only the first few times. Frames are kept
/// for the life of the thread (bounded by the most routines of a size alive at once) and not
/// handed back when it ends. Sanitizer builds allocate every frame anew, so that a use after free
/// is still caught.
class RoutineFramePool {
public:
    /// False in address-sanitizer builds: every frame then comes from and goes back to the heap.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif
    /// Largest frame kept for reuse, bytes; larger ones go straight to the heap.
    static constexpr std::size_t kMaxPooledBytes = 1024;

    /// A block of at least `bytes`, aligned for any coroutine frame; a pooled one when free, else
    /// from the heap (std::bad_alloc when that fails).
    static void* Allocate(std::size_t bytes);
    /// Takes back a block from Allocate given the same `bytes`, into the calling thread's pool;
    /// null does nothing.
    static void Release(void* block, std::size_t bytes) noexcept;
};

} // namespace vesk
