/*
 * Checks the block cache through its public calls: how requests round up to a size class, when a
 * freed block is handed out again, what resizing keeps, and where caching stops. CachedBytes shows
 * whether a block went to a free list or back to malloc.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/storage/SqliteBlockCache.h"

namespace vesk {
namespace {

using Cache = SqliteBlockCache;

// 4097 lies above the largest class in the table and becomes 4104, which is 513 times 8; 5000 is
// already a multiple of 8.
TEST(SqliteBlockCache, RoundsUpToItsClassesAndToEightAboveThem) {
    const struct {
        std::size_t asked, given;
    } cases[] = {
        {1, 16}, {16, 16}, {17, 32}, {100, 128}, {4095, 4096}, {4096, 4096}, {4097, 4104}, {5000, 5000},
    };
    for (const auto& c : cases) EXPECT_EQ(Cache::RoundUp(c.asked), c.given) << c.asked;
}

TEST(SqliteBlockCache, HandsAFreedBlockOutAgainForItsClassOnly) {
    Cache cache;
    void* block = cache.Allocate(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(Cache::Size(block), 128u);
    // Fills the rounded size, not just the 100 bytes asked for, since all of it belongs to the
    // caller.
    std::memset(block, 0xab, 128);
    cache.Free(block);
    EXPECT_EQ(cache.CachedBytes(), 128u);

    void* other = cache.Allocate(200); // another class: a new block
    EXPECT_NE(other, block);
    // 120 rounds to 128 like the first request, so the freed block comes off its list and the
    // cached total drops to zero.
    EXPECT_EQ(cache.Allocate(120), block);
    EXPECT_EQ(cache.CachedBytes(), 0u);
    cache.Free(other);
    cache.Free(block);

    // Large blocks go straight back to malloc.
    cache.Free(cache.Allocate(Cache::kLargestCached + 1));
    EXPECT_EQ(cache.CachedBytes(), 256u + 128u);

    EXPECT_EQ(cache.Allocate(0), nullptr);
    cache.Free(nullptr);
}

TEST(SqliteBlockCache, ResizeKeepsTheContentsAndTheBlockWhileItsClassFits) {
    Cache cache;
    char* block = static_cast<char*>(cache.Allocate(20));
    std::memcpy(block, "twenty bytes of text", 20);
    // 20 bytes got a 32-byte block, so 30 still fit without a move.
    EXPECT_EQ(cache.Resize(block, 30), block);

    char* grown = static_cast<char*>(cache.Resize(block, 5000));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "twenty bytes of text", 20), 0);
    EXPECT_EQ(cache.CachedBytes(), 32u); // the old block went back to its list

    // Only the 10 bytes that fit the new size are kept, so no more than those are compared.
    char* shrunk = static_cast<char*>(cache.Resize(grown, 10));
    EXPECT_EQ(std::memcmp(shrunk, "twenty byt", 10), 0);
    EXPECT_EQ(Cache::Size(shrunk), 16u);
    cache.Free(shrunk);

    char* fresh = static_cast<char*>(cache.Resize(nullptr, 40));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Cache::Size(fresh), 64u);
    cache.Free(fresh);
}

TEST(SqliteBlockCache, KeepsNoMoreThanItsCapOnTheLists) {
    Cache cache;
    std::vector<void*> blocks;
    // Eight blocks more than the cap can hold, so the last frees have to bypass the lists. Hitting
    // the cap exactly needs it to be a multiple of the largest cached size.
    const std::size_t count = Cache::kMaxCachedBytes / Cache::kLargestCached + 8;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(cache.Allocate(Cache::kLargestCached));
    for (void* b : blocks) cache.Free(b);
    EXPECT_EQ(cache.CachedBytes(), Cache::kMaxCachedBytes);
}

} // namespace
} // namespace vesk
