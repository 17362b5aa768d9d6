/*
 * Hands out memory blocks that carry their capacity in a header just before the pointer, so Free,
 * Size and Resize need no size from the caller. Allocate rounds a request up to its class and pops
 * that class's free list, or falls back to malloc; Free pushes the block back until the byte limit
 * is reached. The lists and their byte count share one mutex, which is not held during malloc or
 * free. InstallForSqlite points SQLite's C callbacks at one process-wide instance.
 */
#include "platform/storage/SqliteBlockCache.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vesk {

namespace {

constexpr std::size_t kSmallest = 16;
// Room before each block for its capacity, keeping the block aligned as malloc's are.
constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(std::size_t));
// SQLite asks in int; anything above this is refused rather than overflowing the header sum.
constexpr std::size_t kLargest = std::numeric_limits<int>::max();

std::size_t& CapacityOf(void* block) { return *reinterpret_cast<std::size_t*>(static_cast<char*>(block) - kHeader); }

// The difference of the exponents is the list index: 16 gives 0, 128 gives 7 - 4 = 3, 4096 gives
// 8, the last list. It holds only for powers of two, so callers first check the capacity against
// kLargestCached.
std::size_t ClassOf(std::size_t capacity) { return std::countr_zero(capacity) - std::countr_zero(kSmallest); }

SqliteBlockCache& ProcessCache() {
    // Never destroyed: SQLite may free blocks while the process exits.
    static SqliteBlockCache* cache = new SqliteBlockCache;
    return *cache;
}

} // namespace

SqliteBlockCache::~SqliteBlockCache() {
    for (FreeBlock* head : lists_)
        while (head) {
            // Read before the free, because the link lies inside the block being released.
            FreeBlock* next = head->next;
            std::free(reinterpret_cast<char*>(head) - kHeader);
            head = next;
        }
}

std::size_t SqliteBlockCache::RoundUp(std::size_t bytes) {
    if (bytes <= kSmallest) return kSmallest;
    if (bytes <= kLargestCached) return std::bit_ceil(bytes);
    // The next multiple of 8: 4097 becomes 4104, so a large block's capacity never equals that of
    // a cached class.
    return (bytes + 7) & ~std::size_t{7};
}

std::size_t SqliteBlockCache::Size(const void* block) {
    return CapacityOf(const_cast<void*>(block));
}

void* SqliteBlockCache::Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return nullptr;
    const std::size_t capacity = RoundUp(bytes);
    if (capacity <= kLargestCached) {
        std::lock_guard lock(mutex_);
        if (FreeBlock*& head = lists_[ClassOf(capacity)]) {
            FreeBlock* block = head;
            // The link is taken out before the caller overwrites it; the header still holds the
            // capacity from the first malloc.
            head = block->next;
            cachedBytes_ -= capacity;
            return block;
        }
    }
    char* raw = static_cast<char*>(std::malloc(kHeader + capacity));
    if (!raw) return nullptr;
    void* block = raw + kHeader;
    CapacityOf(block) = capacity;
    return block;
}

void SqliteBlockCache::Free(void* block) {
    if (!block) return;
    const std::size_t capacity = CapacityOf(block);
    if (capacity <= kLargestCached) {
        std::lock_guard lock(mutex_);
        if (cachedBytes_ + capacity <= kMaxCachedBytes) {
            FreeBlock*& head = lists_[ClassOf(capacity)];
            // The link is stored in the block's own bytes, which even the smallest class has room
            // for. The old head is read before the assignment replaces it.
            head = ::new (block) FreeBlock{head};
            cachedBytes_ += capacity;
            return;
        }
    }
    std::free(static_cast<char*>(block) - kHeader);
}

void* SqliteBlockCache::Resize(void* block, std::size_t bytes) {
    if (!block) return Allocate(bytes);
    const std::size_t capacity = CapacityOf(block);
    // Growing from 100 to 120 bytes stays in the 128 class and keeps the block, while shrinking to
    // 60 moves it to 64. Zero is excluded because RoundUp(0) is 16 and would match a smallest
    // block.
    if (bytes != 0 && RoundUp(bytes) == capacity) return block;
    void* moved = Allocate(bytes);
    if (!moved) return nullptr;
    std::memcpy(moved, block, capacity < bytes ? capacity : bytes);
    Free(block);
    return moved;
}

std::size_t SqliteBlockCache::CachedBytes() const {
    std::lock_guard lock(mutex_);
    return cachedBytes_;
}

bool SqliteBlockCache::InstallForSqlite() {
#if defined(__SANITIZE_ADDRESS__)
    // Blocks SQLite frees must go back to the heap, so that a use after free is still caught.
    return false;
#endif
    static const sqlite3_mem_methods methods{
        [](int bytes) { return bytes > 0 ? ProcessCache().Allocate(static_cast<std::size_t>(bytes)) : nullptr; },
        [](void* block) { ProcessCache().Free(block); },
        [](void* block, int bytes) {
            return bytes > 0 ? ProcessCache().Resize(block, static_cast<std::size_t>(bytes)) : nullptr;
        },
        [](void* block) { return static_cast<int>(Size(block)); },
        [](int bytes) {
            const std::size_t rounded = bytes > 0 ? RoundUp(static_cast<std::size_t>(bytes)) : 0;
            // INT_MAX rounds up to 2147483648, which no int can hold, so such a request is
            // returned unrounded.
            return rounded > 0 && rounded <= kLargest ? static_cast<int>(rounded) : bytes;
        },
        [](void*) { return SQLITE_OK; },
        [](void*) {},
        nullptr,
    };
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

} // namespace vesk
