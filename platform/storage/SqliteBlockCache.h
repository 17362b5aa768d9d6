#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace vesk {

/// SQLite's heap: blocks of up to kLargestCached bytes go back to a free list of their size class
/// when freed and are handed out again, larger ones go to and from malloc. Each statement run
/// allocates and frees the same few blocks (the library is built without lookaside memory), so once
/// the first writes have filled the lists a save allocates nothing. At most kMaxCachedBytes stay on
/// the lists; blocks beyond that go back to malloc. Safe to call from any thread.
class SqliteBlockCache {
public:
    /// Largest block (bytes asked for) kept on a free list.
    static constexpr std::size_t kLargestCached = 4096;
    /// Most bytes kept on the free lists together.
    static constexpr std::size_t kMaxCachedBytes = 256 * 1024;

    SqliteBlockCache() = default;
    SqliteBlockCache(const SqliteBlockCache&) = delete;
    SqliteBlockCache& operator=(const SqliteBlockCache&) = delete;
    ~SqliteBlockCache();

    /// A block of at least `bytes` (1 or more), aligned for any type; nullptr when out of memory.
    void* Allocate(std::size_t bytes);
    /// Takes back a block from Allocate or Resize; nullptr is ignored.
    void Free(void* block);
    /// The block's contents in a block of at least `bytes` (1 or more): the same block when it has
    /// room, else a new one (the old one freed). nullptr when out of memory, the old block kept.
    void* Resize(void* block, std::size_t bytes);
    /// Bytes usable in a block from Allocate or Resize.
    static std::size_t Size(const void* block);
    /// What Allocate gives for `bytes`: the size of its class, or `bytes` rounded up to 8 above
    /// kLargestCached.
    static std::size_t RoundUp(std::size_t bytes);
    /// Bytes waiting on the free lists.
    std::size_t CachedBytes() const;

    /// Makes the process-wide cache SQLite's allocator. Must come before SQLite's first use; false
    /// (SQLite keeps its own allocator) when it is too late, when SQLite refuses, and always in
    /// address-sanitizer builds, where every block goes back to the heap.
    static bool InstallForSqlite();

private:
    // Classes of 16, 32, ... kLargestCached bytes.
    static constexpr std::size_t kClasses = 9;

    struct FreeBlock {
        FreeBlock* next;
    };

    mutable std::mutex mutex_;
    std::array<FreeBlock*, kClasses> lists_{};
    std::size_t cachedBytes_ = 0;
};

} // namespace vesk
