/*
 * Takes the attribution key from the environment first and reads the settings asset only if that
 * is empty, so an override works even with a broken asset.
 */
#include "services/ServicesSettings.h"

#include "platform/analytics/AttributionKey.h"
#include "platform/data/LoadError.h"
#include "platform/log/Log.h"

namespace vesk {

std::string ServicesSettings::AttributionDeveloperKey(const Scene& scene) {
    if (std::string key = AttributionKey::FromEnvironment(); !key.empty()) return key;
    try {
        return InstanceOrDefaults(scene).attributionKey;
    } catch (const LoadError& e) {
        // Only a LoadError turns into an empty key; other exceptions reach the caller.
        Log::Error(std::string("ServicesSettings not read, so no attribution developer key: ") + e.what());
        return {};
    }
}

} // namespace vesk
