#include "platform/routine/RoutineFramePool.h"

#include <array>
#include <new>

namespace vesk {

namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = RoutineFramePool::kMaxPooledBytes / kClassBytes;

struct FreeBlock {
    FreeBlock* next;
};

// One list per size class; the engine runs routines on one thread, a thread-local list keeps
// another thread's frames apart without a lock.
thread_local std::array<FreeBlock*, kClasses> t_free{};

std::size_t ClassOf(std::size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes - 1; }

} // namespace

void* RoutineFramePool::Allocate(std::size_t bytes) {
    if (!kEnabled || bytes == 0 || bytes > kMaxPooledBytes) return ::operator new(bytes);
    const std::size_t c = ClassOf(bytes);
    if (FreeBlock* block = t_free[c]) {
        t_free[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * kClassBytes);
}

void RoutineFramePool::Release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!kEnabled || bytes == 0 || bytes > kMaxPooledBytes) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(bytes);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = t_free[c];
    t_free[c] = free;
}

} // namespace vesk
