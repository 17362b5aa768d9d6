#pragma once

namespace vesk {

class Scene;

/// Small timing helpers of the ride.
class BikeSugar {
public:
    /// True when the frame counter of `scene`'s clock (frames since start) is an exact multiple of
    /// `frames`. `frames` must be 1 or more; below that it raises Error.
    static bool IsTimeCountAppropriate(const Scene& scene, int frames);
};

} // namespace vesk
