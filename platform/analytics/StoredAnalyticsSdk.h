#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/scene/SceneServices.h"

namespace vesk {

class Database;

/// The analytics SDK of this build: every event becomes a row of table analytics_events in the
/// game's SQLite file (at_utc an ISO-8601 UTC time, name, params a JSON object in the given order)
/// and one info line in the log. Each event is inserted in its own committed transaction before
/// ReportEvent returns (or, while a transaction is open on the connection, as part of it), so
/// nothing is ever buffered and SendNow has nothing to do. A row that
/// cannot be written is reported as an error line carrying the whole event; the game goes on.
class StoredAnalyticsSdk : public AnalyticsSdk {
public:
    /// Writes to the save file `services` hold, looked up at every event (the store may be
    /// replaced while the engine runs); `services` must outlive this object.
    explicit StoredAnalyticsSdk(const SceneServices& services) : services_(&services) {}
    /// Writes to `db`, which must outlive this object.
    explicit StoredAnalyticsSdk(Database& db) : db_(&db) {}

    /// Logs the event, then inserts and commits its row.
    void ReportEvent(std::string_view name, const EventParams& params) override;
    /// Nothing to send: ReportEvent has already committed every event.
    void SendNow() override {}

    /// `params` as a JSON object with its keys in the given order, e.g. {"a":"1","b":"x"}.
    static std::string ParamsJson(const EventParams& params);
    /// `time` as ISO-8601 UTC with milliseconds, e.g. "2024-05-01T09:30:00.250Z".
    static std::string UtcTimestamp(std::chrono::system_clock::time_point time);

private:
    void Insert(const std::string& at, std::string_view name, const std::string& params);

    const SceneServices* services_ = nullptr;
    Database* db_ = nullptr;
};

} // namespace vesk
