#pragma once

#include "core/SingletonData.h"

namespace vesk {

/// One kind of screen effect played by an effect camera (confetti at the win...). Each asset of
/// this class is one type; types are compared by identity (the asset).
class FXRenderTextureType : public SingletonData<FXRenderTextureType> {
public:
    /// Longest lifetime a file may give, seconds.
    static constexpr double kMaxLifetime = 3600.0;
    /// Seconds of game time an effect of this type stays visible after it is played, 0..kMaxLifetime.
    float lifetime = 1.0f;
};

} // namespace vesk
