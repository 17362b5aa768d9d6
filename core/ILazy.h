#pragma once

namespace vesk {

/// Marks a per-scene service that LazySugar::FindLazy may create when the scene lacks it.
class ILazy {
public:
    virtual ~ILazy() = default;
};

} // namespace vesk
