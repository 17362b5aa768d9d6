#pragma once

namespace vesk {

/// Small timing helpers of the ride.
class BikeSugar {
public:
    /// True when the engine's frame counter (frames since start) is an exact multiple of `frames`.
    /// `frames` must be 1 or more; below that it raises Error.
    static bool IsTimeCountAppropriate(int frames);
};

} // namespace vesk
