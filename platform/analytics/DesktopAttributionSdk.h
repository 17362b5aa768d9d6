#pragma once

#include <string>
#include <string_view>

#include "platform/analytics/AttributionSdk.h"

namespace vesk {

/// The install-attribution SDK of desktop builds: there is no store install to attribute, so
/// starting only checks the developer key and reports the start in the log. The key itself never
/// reaches the log, only its masked form.
class DesktopAttributionSdk : public AttributionSdk {
public:
    /// Keeps the key and app id; a non-empty malformed key is logged as an error at once.
    void Init(std::string_view developerKey, std::string_view appId) override;
    /// Starts with a well-formed key (one info line). Without a key: one info line, no start.
    /// With a malformed key: no start and nothing more logged (Init reported it). Repeats do nothing.
    void Start() override;

    /// Whether Start has started attribution.
    bool IsStarted() const { return started_; }

private:
    std::string developerKey_;
    std::string appId_;
    bool started_ = false;
    bool startTried_ = false;
};

} // namespace vesk
