/*
 * Fills three SDK slots with the desktop and save-file implementations, then lets each be swapped
 * through one shared helper that refuses null.
 */
#include "platform/analytics/AnalyticsServices.h"

#include "platform/analytics/DesktopAttributionSdk.h"
#include "platform/analytics/DesktopSocialSdk.h"
#include "platform/analytics/StoredAnalyticsSdk.h"
#include "platform/base/Error.h"

namespace vesk {
namespace {

template <class T>
void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> sdk, const char* argumentName) {
    // Checked before the slot is touched: after a throw the old SDK stays, so the accessors can
    // dereference without a check.
    if (!sdk) throw MissingArgumentError(argumentName);
    // Destroys the previous SDK, so references taken from the accessors before the swap must not
    // be used afterwards.
    slot = std::move(sdk);
}

} // namespace

AnalyticsServices::AnalyticsServices(const SceneServices& services)
    : social_(std::make_unique<DesktopSocialSdk>()),
      attribution_(std::make_unique<DesktopAttributionSdk>()),
      events_(std::make_unique<StoredAnalyticsSdk>(services)) {}

AnalyticsServices::~AnalyticsServices() = default;

void AnalyticsServices::SetSocial(std::unique_ptr<SocialSdk> sdk) { Replace(social_, std::move(sdk), "sdk"); }
void AnalyticsServices::SetAttribution(std::unique_ptr<AttributionSdk> sdk) {
    Replace(attribution_, std::move(sdk), "sdk");
}
void AnalyticsServices::SetEvents(std::unique_ptr<AnalyticsSdk> sdk) { Replace(events_, std::move(sdk), "sdk"); }

} // namespace vesk
