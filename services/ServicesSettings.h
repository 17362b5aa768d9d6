#pragma once

#include <string>

#include "core/SingletonData.h"

namespace vesk {

/// Configuration of the outside services (settings/ServicesSettings.json).
class ServicesSettings : public SingletonData<ServicesSettings> {
public:
    /// Install-attribution developer key (22 letters and digits); empty when not configured.
    /// The environment variable VESK_ATTRIBUTION_KEY overrides it.
    std::string attributionKey;

    /// The developer key to use: VESK_ATTRIBUTION_KEY when set, else attributionKey of the asset;
    /// empty when neither gives one. A broken asset is logged as an error and gives no key. The
    /// asset is the one of `scene`'s engine.
    static std::string AttributionDeveloperKey(const Scene& scene);
};

} // namespace vesk
