/*
 * Checks that reported analytics events become rows in the save file and lines in the log.
 * ReportEvent writes through the store's own connection, and ReadRows looks at the file through a
 * second one, so a test sees only what has been committed. The fixture gives each test a temporary
 * folder, an open store and a log capture. The last test instead uses the events SDK an Engine
 * supplies and swaps stores beneath it.
 */
#include "platform/analytics/StoredAnalyticsSdk.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "platform/analytics/AnalyticsServices.h"
#include "platform/engine/Engine.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace vesk {
namespace {

struct EventRow {
    std::int64_t id;
    std::string at;
    std::string name;
    std::string params;
};

// The analytics rows as a second connection to the file sees them: only committed rows show.
std::vector<EventRow> ReadRows(const std::filesystem::path& file) {
    Database reader(file);
    Statement select = reader.Prepare("SELECT id, at_utc, name, params FROM analytics_events ORDER BY id");
    std::vector<EventRow> rows;
    // The text is copied into strings so that the rows outlive the statement and the connection,
    // which both close on return.
    while (select.Step())
        rows.push_back({select.ColumnInt64(0), std::string(select.ColumnText(1)), std::string(select.ColumnText(2)),
                        std::string(select.ColumnText(3))});
    return rows;
}

class StoredAnalyticsSdkTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir_.Path() / kSaveFileName; }

    // Member order matters: the store opens inside the folder, so the folder is made first and
    // destroyed last. The capture starts after the store is open, so lines logged while opening
    // are not counted.
    test::TempDir dir_;
    std::unique_ptr<KeyValueStore> store_ = KeyValueStore::Open(dir_.Path());
    test::LogCapture log_;
};

TEST_F(StoredAnalyticsSdkTest, EachEventIsACommittedRowWithItsParametersInOrder) {
    StoredAnalyticsSdk sdk(store_->Db());
    const std::string before = StoredAnalyticsSdk::UtcTimestamp(std::chrono::system_clock::now());
    // The keys are deliberately not in alphabetical order: a sorted map would write alpha, mid,
    // zeta. The quotes check escaping, and the empty value must be kept, not dropped.
    sdk.ReportEvent("level_start", {{"zeta", "1"}, {"alpha", "two \"quoted\""}, {"mid", ""}});
    sdk.ReportEvent("level_finish", {});
    const std::string after = StoredAnalyticsSdk::UtcTimestamp(std::chrono::system_clock::now());

    // Read before any SendNow: the rows must already be committed for another connection to see them.
    const std::vector<EventRow> rows = ReadRows(File());
    // This must stop the test on failure, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_LT(rows[0].id, rows[1].id);
    EXPECT_EQ(rows[0].name, "level_start");
    EXPECT_EQ(rows[0].params, R"({"zeta":"1","alpha":"two \"quoted\"","mid":""})");
    // ordered_json keeps the order of the text; plain nlohmann::json sorts its keys and would hide
    // a wrong order.
    const auto parsed = nlohmann::ordered_json::parse(rows[0].params);
    EXPECT_EQ(parsed.begin().key(), "zeta");
    EXPECT_EQ(parsed["alpha"], "two \"quoted\"");
    EXPECT_EQ(rows[1].name, "level_finish");
    // An event without parameters stores an empty object, so the column always parses as JSON.
    EXPECT_EQ(rows[1].params, "{}");

    const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    for (const EventRow& row : rows) {
        EXPECT_TRUE(std::regex_match(row.at, iso)) << row.at;
        // Fixed-width ISO times order as text.
        EXPECT_LE(before, row.at);
        EXPECT_LE(row.at, after);
    }
    sdk.SendNow();
    EXPECT_EQ(ReadRows(File()).size(), 2u) << "SendNow neither adds nor drops rows";
}

TEST_F(StoredAnalyticsSdkTest, EveryEventIsMirroredToTheLogAtInfo) {
    StoredAnalyticsSdk sdk(store_->Db());
    sdk.ReportEvent("level_start", {{"b", "1"}, {"a", "2"}});
    // Comparing the whole list also proves that the event gives exactly one info line.
    EXPECT_EQ(log_.At(LogLevel::Info), std::vector<std::string>{R"(Analytics event level_start {"b":"1","a":"2"})"});
    EXPECT_TRUE(log_.At(LogLevel::Error).empty());
}

TEST_F(StoredAnalyticsSdkTest, AFailedWriteIsOneErrorCarryingTheEventAndTheGameGoesOn) {
    // The insert has no table to go to, so the write fails. The error must then hold the name and
    // parameters, which leaves the lost event readable in the log.
    Database bare(dir_.Path() / "bare.db"); // no analytics_events table
    StoredAnalyticsSdk sdk(bare);
    EXPECT_NO_THROW(sdk.ReportEvent("level_finish", {{"result", "win"}}));
    const auto errors = log_.At(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(R"(level_finish)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(R"({"result":"win"})"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bare.db"), std::string::npos) << "names the file: " << errors[0];
}

// A win's progress and its event are one transaction: the event joins the transaction open on
// the connection and is stored with it or not at all.
TEST_F(StoredAnalyticsSdkTest, AnEventJoinsTheOpenTransactionAndSharesItsFate) {
    StoredAnalyticsSdk sdk(store_->Db());
    // The first pass leaves the scope without Commit and must roll back; the second commits. One
    // row at the end therefore shows both that the first event vanished and that the second was
    // kept.
    for (const bool commit : {false, true}) {
        // The progress write and the event share this transaction because both go through the same
        // connection.
        Transaction win(store_->Db());
        store_->SetInt(kSaveStore, "PassedLevels", 1);
        sdk.ReportEvent("level_finish", {{"result", "win"}});
        // This holds in the second pass too, since the first pass left nothing behind.
        EXPECT_TRUE(ReadRows(File()).empty()) << "the event was committed before the transaction";
        if (commit) win.Commit();
    }
    EXPECT_EQ(ReadRows(File()).size(), 1u);
    // A newly opened store has to read the value from the file, not from anything store_ holds in
    // memory.
    EXPECT_EQ(KeyValueStore::Open(dir_.Path())->GetInt(kSaveStore, "PassedLevels"), 1);
    EXPECT_TRUE(log_.At(LogLevel::Error).empty());
}

TEST(StoredAnalyticsSdk, TimestampIsIsoUtcWithMilliseconds) {
    const std::chrono::system_clock::time_point t{std::chrono::milliseconds(1714555800250)};
    EXPECT_EQ(StoredAnalyticsSdk::UtcTimestamp(t), "2024-05-01T09:30:00.250Z");
    // Zero milliseconds are still written as three digits, which keeps the width fixed and the
    // text order right.
    EXPECT_EQ(StoredAnalyticsSdk::UtcTimestamp(std::chrono::system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
}

TEST(AnalyticsServices, EngineDefaultWritesToWhicheverStoreIsOpenAndSdksCanBeReplaced) {
    test::TempDir first;
    test::TempDir second;
    test::LogCapture log;
    Engine engine(EngineDef{});
    // The reference is taken before any store is open and used across both swaps, so the SDK has
    // to find the current store at each report.
    AnalyticsSdk& events = engine.AnalyticsSdks().Events();
    events.ReportEvent("no_store", {});
    EXPECT_EQ(log.At(LogLevel::Error).size(), 1u) << "no store open: reported, not thrown";

    engine.SetStore(KeyValueStore::Open(first.Path()));
    events.ReportEvent("one", {});
    engine.SetStore(KeyValueStore::Open(second.Path()));
    events.ReportEvent("two", {});
    ASSERT_EQ(ReadRows(first.Path() / kSaveFileName).size(), 1u);
    // Each file holds just the event reported while its store was open; "no_store" was not kept
    // for later.
    EXPECT_EQ(ReadRows(first.Path() / kSaveFileName)[0].name, "one");
    ASSERT_EQ(ReadRows(second.Path() / kSaveFileName).size(), 1u);
    EXPECT_EQ(ReadRows(second.Path() / kSaveFileName)[0].name, "two");

    EXPECT_THROW(engine.AnalyticsSdks().SetEvents(nullptr), MissingArgumentError);
}

} // namespace
} // namespace vesk
