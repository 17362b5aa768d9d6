#pragma once

#include <string_view>

namespace vesk {

/// The install-attribution SDK as the game uses it: initialise with the developer key, then start.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    /// Takes the developer key (may be empty when none is configured) and the app id (may be empty).
    virtual void Init(std::string_view developerKey, std::string_view appId) = 0;
    /// Starts tracking with what Init received.
    virtual void Start() = 0;
};

} // namespace vesk
