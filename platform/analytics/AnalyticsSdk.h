#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

/// Parameters of one analytics event: name and text value, kept in the order given.
using EventParams = std::vector<std::pair<std::string, std::string>>;

/// The analytics SDK as the game uses it: report named events, then ask for them to be sent.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    /// Records the event `name` with `params` (order kept).
    virtual void ReportEvent(std::string_view name, const EventParams& params) = 0;
    /// Sends whatever reported events are still buffered.
    virtual void SendNow() = 0;
};

} // namespace vesk
