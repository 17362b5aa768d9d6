#include "bench/AllocationCounter.h"

#include <errno.h>
#include <stddef.h>

#include <atomic>

// The bench binary defines the malloc family itself, so that every allocation of the process is
// counted: SQLite, Bullet, the GL driver and the C++ runtime all resolve these names here first.
// Each one counts and hands over to glibc's own allocator through its __libc_ entry points, which
// never call back into these (unlike dlsym, which itself allocates), and counting is one atomic
// add, so nothing here allocates or recurses.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* block);
}

namespace {
std::atomic<uint64_t> g_allocations{0};
void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
} // namespace

namespace vesk::bench {
uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
} // namespace vesk::bench

extern "C" {

void* malloc(size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}

// A realloc may move the block to a new one, so each call counts (freeing with size 0 too).
void* realloc(void* block, size_t size) noexcept {
    Count();
    return __libc_realloc(block, size);
}

void* reallocarray(void* block, size_t count, size_t size) noexcept {
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}

void* memalign(size_t alignment, size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size) noexcept {
    Count();
    return __libc_valloc(size);
}

void* pvalloc(size_t size) noexcept {
    Count();
    return __libc_pvalloc(size);
}

void free(void* block) noexcept { __libc_free(block); }

} // extern "C"
