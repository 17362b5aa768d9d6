/*
 * Init stores the key and app id and reports a malformed key; Start then decides from the stored
 * key whether attribution counts as started. Init therefore has to come first, and the first Start
 * settles the outcome for good.
 */
#include "platform/analytics/DesktopAttributionSdk.h"

#include "platform/analytics/AttributionKey.h"
#include "platform/log/Log.h"

namespace vesk {

void DesktopAttributionSdk::Init(std::string_view developerKey, std::string_view appId) {
    developerKey_ = developerKey;
    appId_ = appId;
    // An empty key is no error here; Start reports it as a skipped start.
    if (!developerKey_.empty() && !AttributionKey::IsWellFormed(developerKey_)) {
        Log::Error("Install attribution: the developer key (" + AttributionKey::Masked(developerKey_) + ", " +
                   std::to_string(developerKey_.size()) + " characters) is malformed: expected " +
                   std::to_string(AttributionKey::kLength) + " letters and digits; check " +
                   std::string(AttributionKey::kEnvironmentVariable) +
                   " or the attribution key of the game's settings. Attribution will not start.");
    }
}

void DesktopAttributionSdk::Start() {
    if (startTried_) return;
    // Set before the key is checked, so a Start that fails also uses up the one try: a later Init
    // with a good key starts nothing.
    startTried_ = true;
    if (developerKey_.empty()) {
        Log::Info("Install attribution skipped: no developer key is configured (" +
                  std::string(AttributionKey::kEnvironmentVariable) + " or the game's settings)");
        return;
    }
    if (!AttributionKey::IsWellFormed(developerKey_)) return;
    started_ = true;
    Log::Info("Install attribution started (developer key " + AttributionKey::Masked(developerKey_) + ", app id \"" +
              appId_ + "\")");
}

} // namespace vesk
