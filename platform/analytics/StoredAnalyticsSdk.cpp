/*
 * Turns an event into JSON text and a UTC timestamp, logs it, then inserts it as one row.
 * ReportEvent drives the order and catches a failed insert; Insert picks the database, either the
 * fixed one or the store the services hold at that moment, and wraps the write in a transaction.
 */
#include "platform/analytics/StoredAnalyticsSdk.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/KeyValueStore.h"

namespace vesk {
namespace {

constexpr std::string_view kInsertSql = "INSERT INTO analytics_events(at_utc, name, params) VALUES(?1, ?2, ?3)";

} // namespace

std::string StoredAnalyticsSdk::ParamsJson(const EventParams& params) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A repeated name keeps its first place but takes the last value: a=1, b=2, a=3 gives
    // {"a":"3","b":"2"}.
    for (const auto& [key, value] : params) object[key] = value;
    return object.dump();
}

std::string StoredAnalyticsSdk::UtcTimestamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = time.time_since_epoch();
    // Rounds down rather than toward zero, so the milliseconds stay between 0 and 999 even before
    // 1970: -0.25 s becomes second -1 plus 750 ms.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const auto millis = duration_cast<milliseconds>(sinceEpoch - wholeSeconds).count();
    const std::time_t t = static_cast<std::time_t>(wholeSeconds.count());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
    return std::string(text, length) + fraction;
}

void StoredAnalyticsSdk::ReportEvent(std::string_view name, const EventParams& params) {
    const std::string json = ParamsJson(params);
    const std::string at = UtcTimestamp(std::chrono::system_clock::now());
    Log::Info("Analytics event " + std::string(name) + " " + json);
    try {
        Insert(at, name, json);
    } catch (const Error& e) {
        // The line carries the whole event, so a lost row is still on record.
        Log::Error("Analytics event " + std::string(name) + " at " + at + " " + json + " was not stored: " + e.what());
    }
}

void StoredAnalyticsSdk::Insert(const std::string& at, std::string_view name, const std::string& params) {
    // services_ is null when the object was built on a database, so db_ has to be tested first.
    if (!db_ && !services_->store) throw Error("no save store is open");
    Database& db = db_ ? *db_ : services_->store->Db();
    // Inside a transaction open on the shared connection (the writes of a win) this is a
    // savepoint: the event is stored with that work or not at all.
    Transaction transaction(db);
    {
        // The inner scope destroys the statement before the commit below.
        Statement insert = db.Prepare(kInsertSql);
        insert.Bind(1, std::string_view(at)).Bind(2, name).Bind(3, std::string_view(params));
        insert.Step();
    }
    transaction.Commit();
}

} // namespace vesk
