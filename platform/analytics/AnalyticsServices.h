#pragma once

#include <memory>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/AttributionSdk.h"
#include "platform/analytics/SocialSdk.h"
#include "platform/scene/SceneServices.h"

namespace vesk {

/// The three outside SDKs the game reports to, owned here (the engine owns one of these). It
/// starts with this build's own implementations; tests and other platforms replace them.
class AnalyticsServices {
public:
    /// DesktopSocialSdk, DesktopAttributionSdk and a StoredAnalyticsSdk on the save file that
    /// `services` hold (they must outlive it).
    explicit AnalyticsServices(const SceneServices& services);
    ~AnalyticsServices();
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    SocialSdk& Social() { return *social_; }
    AttributionSdk& Attribution() { return *attribution_; }
    AnalyticsSdk& Events() { return *events_; }

    /// Replaces the social SDK; throws MissingArgumentError for null.
    void SetSocial(std::unique_ptr<SocialSdk> sdk);
    /// Replaces the attribution SDK; throws MissingArgumentError for null.
    void SetAttribution(std::unique_ptr<AttributionSdk> sdk);
    /// Replaces the analytics SDK; throws MissingArgumentError for null.
    void SetEvents(std::unique_ptr<AnalyticsSdk> sdk);

private:
    std::unique_ptr<SocialSdk> social_;
    std::unique_ptr<AttributionSdk> attribution_;
    std::unique_ptr<AnalyticsSdk> events_;
};

} // namespace vesk
