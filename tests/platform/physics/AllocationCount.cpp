#include "tests/platform/physics/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

// Every operator new of this test program counts here; the blocks come from malloc, as the
// standard ones do, so that blocks of either kind may be freed by either.
namespace {
std::atomic<uint64_t> g_news{0};
std::atomic<uint64_t> g_bullet{0};

void* CountedNew(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* CountedAlignedNew(std::size_t size, std::align_val_t alignment) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

void* CountedBulletAlloc(std::size_t size) {
    g_bullet.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
} // namespace

void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return CountedAlignedNew(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return CountedAlignedNew(size, alignment); }
// The non-throwing forms too: the standard library asks for some blocks through them (a stable
// sort's buffer) and gives them back through the plain deletes below, which free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedNew(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return CountedAlignedNew(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace vesk::test {

// Bullet's blocks are malloc's too, counted or not, so switching its allocator is safe midway.
AllocationCount::AllocationCount() {
    btAlignedAllocSetCustom(&CountedBulletAlloc, &BulletFree);
    newsAtStart_ = g_news.load(std::memory_order_relaxed);
    bulletAtStart_ = g_bullet.load(std::memory_order_relaxed);
}

AllocationCount::~AllocationCount() { btAlignedAllocSetCustom(nullptr, nullptr); }

uint64_t AllocationCount::News() const { return g_news.load(std::memory_order_relaxed) - newsAtStart_; }
uint64_t AllocationCount::BulletBlocks() const { return g_bullet.load(std::memory_order_relaxed) - bulletAtStart_; }

} // namespace vesk::test
