#pragma once

#include <cstdint>

namespace vesk {

/// A process-wide number that grows with every edit a cache may depend on (a transform moved, an
/// object or component added, removed or switched). An edit records `Next()`; a cache records
/// `Now()` when it is filled, and stays good while every stamp it depends on is at most that.
class ChangeStamp {
public:
    /// A stamp above every one handed out before.
    static std::uint64_t Next() { return ++last_; }
    /// The latest stamp handed out.
    static std::uint64_t Now() { return last_; }

private:
    static inline std::uint64_t last_ = 0;
};

} // namespace vesk
