#pragma once

#include <cstdint>

namespace vesk::test {

/// Counts the heap blocks asked for while it lives, through operator new (our code, the standard
/// library) and through Bullet's allocator. One at a time.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    /// Blocks from operator new so far.
    uint64_t News() const;
    /// Blocks from Bullet's allocator so far.
    uint64_t BulletBlocks() const;

private:
    uint64_t newsAtStart_;
    uint64_t bulletAtStart_;
};

} // namespace vesk::test
