/*
 * Breaks or blocks save.db in many ways and checks what KeyValueStore::Open makes of it. A file
 * that cannot serve as the store is moved aside whole and a fresh one started, damage to the
 * analytics table alone is repaired in place, and a usable, locked or unopenable file stays where
 * it is. For the first two outcomes a table of cases supplies a function that breaks the file, and
 * one shared body opens the store and examines the folder, the data and the captured error log.
 * Connections used for the preparation are closed before the store opens, except in the test that
 * needs a lock held.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>

#include "platform/storage/KeyValueStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// Writes a real store with enough rows to span several pages and closes it, so that every byte is
// in save.db itself and none in its log.
void WriteRealStore(const fs::path& dir) {
    // 300 values of 200 bytes are 60,000 bytes before keys and indexes, so cutting the file in
    // half takes away pages in use. "key1" is among the rows: the broken-file test looks for it to
    // see that the fresh store took nothing over.
    auto store = KeyValueStore::Open(dir);
    for (int i = 0; i < 300; ++i) store->SetString(kSaveStore, "key" + std::to_string(i), std::string(200, 'x'));
}

// Works past the store's own checks, which is how a file gets a shape the store would not create.
// A missing file is created, `sql` may hold several statements, and the connection ends with the
// function, so nothing holds the file afterwards.
void RawSql(const fs::path& file, const char* sql) {
    Database db(file);
    db.Exec(sql);
}

// One way to break the file. The function is a plain pointer, so a case's lambda can capture
// nothing and has to work from the folder it is given.
struct BrokenFileCase {
    const char* name;
    // Starts in an empty folder and must leave a save.db there, closed: the test reads its bytes
    // before it opens the store.
    void (*make)(const fs::path& dir);
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the type.
// Without it a failing case is printed as the raw bytes of the struct.
void PrintTo(const BrokenFileCase& c, std::ostream* os) { *os << c.name; }

// Runs from bytes that are no database, through real databases with damaged pages or headers, to
// sound databases whose kv has the wrong shape. All of them must end alike: the whole file aside,
// one error line and a working fresh store.
const BrokenFileCase kBrokenFiles[] = {
    {"GarbageBytes", [](const fs::path& dir) { test::WriteBytes(dir / kSaveFileName, std::string(5000, '\x5a')); }},
    {"TextFile", [](const fs::path& dir) { test::WriteBytes(dir / kSaveFileName, "Money=100\n"); }},
    {"TruncatedRealDb",
     [](const fs::path& dir) {
         WriteRealStore(dir);
         const fs::path file = dir / kSaveFileName;
         // The first half keeps the database header, so the file still begins like a real one, but
         // pages that the header counts and the tables point to are gone.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"DamagedTablePage",
     [](const fs::path& dir) {
         WriteRealStore(dir);
         const fs::path file = dir / kSaveFileName;
         std::int64_t root = 0, pageSize = 0;
         {
             // The root page and page size are asked of the file itself, so the case holds for
             // whatever layout SQLite chose. The block closes the connection before the bytes are
             // read and rewritten underneath it.
             Database db(file);
             Statement q = db.Prepare("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                                      "WHERE name = 'kv'");
             ASSERT_TRUE(q.Step());
             root = q.ColumnInt64(0);
             pageSize = q.ColumnInt64(1);
         }
         std::string bytes = test::ReadBytes(file);
         // Pages count from 1: root page 2 with pages of 4096 bytes starts at byte (2 - 1) * 4096
         // = 4096. The page type is the first byte there. Only page 1 differs, as the file header
         // comes first in it, and that page belongs to sqlite_schema, never to kv.
         bytes[static_cast<size_t>((root - 1) * pageSize)] = '\x07'; // not a b-tree page type
         test::WriteBytes(file, bytes);
     }},
    {"KeyIndexMissingItsRows",
     [](const fs::path& dir) {
         {
             auto store = KeyValueStore::Open(dir);
             store->SetInt(kSaveStore, "PassedLevels", 2);
             store->SetInt(kPrefsStore, "Money", 305);
         }
         // The primary key's index emptied into a well-formed leaf page: every page is sound, but
         // a lookup by key finds no row, so the progress would read as absent and be stored twice.
         const fs::path file = dir / kSaveFileName;
         std::int64_t root = 0, pageSize = 0;
         {
             // sqlite_autoindex_kv_1 is the name SQLite itself gives the index behind kv's PRIMARY
             // KEY(store, key). Its root page is found like a table's.
             Database db(file);
             Statement q = db.Prepare("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                                      "WHERE name = 'sqlite_autoindex_kv_1'");
             ASSERT_TRUE(q.Step());
             root = q.ColumnInt64(0);
             pageSize = q.ColumnInt64(1);
         }
         std::string bytes = test::ReadBytes(file);
         const auto header = static_cast<size_t>((root - 1) * pageSize);
         // No free block, no cells, the cell area starting at the page's end, no fragments.
         const char empty[] = {0, 0, 0, 0, static_cast<char>((pageSize >> 8) & 0xff), static_cast<char>(pageSize & 0xff), 0};
         // Writing from header + 1 leaves the page type byte alone, so the page keeps its kind.
         // The seven bytes fill offsets 1 to 7, with the cell area's start stored high byte first:
         // a page size of 4096 becomes 0x10 0x00.
         bytes.replace(header + 1, sizeof empty, empty, sizeof empty);
         test::WriteBytes(file, bytes);
     }},
    {"UnsupportedSchemaFormat",
     [](const fs::path& dir) {
         WriteRealStore(dir);
         const fs::path file = dir / kSaveFileName;
         std::string bytes = test::ReadBytes(file);
         // The number is stored high byte first, so byte 47 is its lowest. With the three bytes
         // before it zero, as in any format from 1 to 4, it now reads 97.
         bytes[47] = '\x61'; // the header's schema format number (bytes 44-47), 1 to 4 in a readable file
         test::WriteBytes(file, bytes);
     }},
    // Found by fuzzing: its analytics table is damaged, so it is first repaired in place, but the
    // header's text encoding makes SQLite refuse renaming the damaged table aside.
    {"AnalyticsRepairRefusedByTheHeader",
     [](const fs::path& dir) {
         // copy_file throws when the target already exists, so this relies on the folder being
         // empty.
         fs::copy_file(fs::path(VESK_TEST_FUZZ_CORPUS_DIR) / "store/analytics-rename-refused-encoding",
                       dir / kSaveFileName);
     }},
    // Found by fuzzing too: the integrity check itself fails on what the file holds.
    {"SchemaThatDoesNotParse",
     [](const fs::path& dir) {
         fs::copy_file(fs::path(VESK_TEST_FUZZ_CORPUS_DIR) / "store/schema-that-does-not-parse", dir / kSaveFileName);
     }},
    {"ValueTooBigForTheCheck",
     [](const fs::path& dir) {
         fs::copy_file(fs::path(VESK_TEST_FUZZ_CORPUS_DIR) / "store/value-too-big-for-the-check", dir / kSaveFileName);
     }},
    {"ClaimsMorePagesThanItMayHold",
     [](const fs::path& dir) {
         fs::copy_file(fs::path(VESK_TEST_FUZZ_CORPUS_DIR) / "store/claims-more-pages-than-it-may-hold", dir / kSaveFileName);
     }},
    {"HeaderAllowsReadingOnly",
     [](const fs::path& dir) {
         WriteRealStore(dir);
         const fs::path file = dir / kSaveFileName;
         std::string bytes = test::ReadBytes(file);
         // Byte 19, the read format, is left alone, so the content can still be read. A store that
         // could never save is expected to be replaced like a damaged one.
         bytes[18] = '\x03'; // the header's write format (1 or 2); a newer one SQLite opens for reading only
         test::WriteBytes(file, bytes);
     }},
    {"KvWithWrongColumns", [](const fs::path& dir) { RawSql(dir / kSaveFileName, "CREATE TABLE kv(k, v)"); }},
    {"KvWithoutPrimaryKey",
     [](const fs::path& dir) {
         // Names and types of the columns are right here, but nothing keeps a pair of store and
         // key unique.
         RawSql(dir / kSaveFileName, "CREATE TABLE kv(store TEXT NOT NULL, key TEXT NOT NULL, type TEXT NOT NULL, "
                                     "value NOT NULL)");
     }},
    {"KvWithExtraColumn",
     [](const fs::path& dir) {
         // A superset of the right columns is not enough: an INSERT giving four values without
         // naming the columns would fail on this table.
         RawSql(dir / kSaveFileName, "CREATE TABLE kv(store TEXT NOT NULL, key TEXT NOT NULL, type TEXT NOT NULL, "
                                     "value NOT NULL, extra, PRIMARY KEY(store, key))");
     }},
    {"KvIsAView", [](const fs::path& dir) { RawSql(dir / kSaveFileName, "CREATE VIEW kv AS SELECT 1 AS store"); }},
    {"KvWithoutProgressAndAnalyticsDamaged",
     [](const fs::path& dir) {
         WriteRealStore(dir);
         // Both tables end up with the wrong shape. The test still wants the original bytes aside
         // and a single error line, so no repair of the analytics table may show in the moved file
         // or in the log.
         RawSql(dir / kSaveFileName, "DROP TABLE kv; CREATE TABLE kv(k, v)");
         RawSql(dir / kSaveFileName, "DROP TABLE analytics_events; CREATE TABLE analytics_events(id, at_utc, name)");
     }},
};

// gtest builds a new fixture for each case, so the folder starts empty and the count of logged
// errors starts at zero.
class BrokenFileTest : public ::testing::TestWithParam<BrokenFileCase> {
protected:
    // Matches by prefix, so a "-wal" or "-shm" companion moved along would be listed too. A result
    // of one file therefore also says that no companion was left beside it.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> result;
        for (const auto& entry : fs::directory_iterator(dir_.Path()))
            if (entry.path().filename().string().starts_with("save.db.corrupt-")) result.push_back(entry.path());
        return result;
    }

    test::TempDir dir_;
    test::LogCapture log_;
};

TEST_P(BrokenFileTest, IsMovedAsideWhole_LoggedOnce_AndAFreshStoreStarts) {
    // An ASSERT inside `make` returns only from that function. This wrapper turns it into an end
    // of the test, which would otherwise go on with a half-prepared file.
    ASSERT_NO_FATAL_FAILURE(GetParam().make(dir_.Path()));
    // Has to be read before Open, which renames the file and puts a new one in its place.
    const std::string original = test::ReadBytes(dir_.Path() / kSaveFileName);

    auto store = KeyValueStore::Open(dir_.Path());

    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The name ends right after the time, as in save.db.corrupt-20240229T235958Z: the folder holds
    // no earlier aside file, so no counter is added.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(save\.db\.corrupt-\d{8}T\d{6}Z)")))
        << aside[0];
    EXPECT_EQ(test::ReadBytes(aside[0]), original) << "the broken file was changed";

    const auto errors = log_.At(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The line has to name the new path, as that is how someone finds the old data again.
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];

    EXPECT_FALSE(store->HasKey(kSaveStore, "key1"));
    store->SetInt(kPrefsStore, "Money", 42);
    // Closing first makes the next Open read the value from the file, and makes it judge the fresh
    // file by the same checks the broken one failed.
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(dir_.Path())->GetInt(kPrefsStore, "Money"), 42);
    EXPECT_EQ(AsideFiles().size(), 1u) << "the fresh store was moved aside again";
}

// The case name becomes part of the test name, for which gtest takes only letters, digits and
// underscores, and each name once.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenFileTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Page `page` of `file` (1-based; 0 for the root page of the analytics table, -1 for the last
// page) gets a first byte that is no b-tree page type.
void DamagePage(const fs::path& file, std::int64_t page) {
    std::int64_t pageSize = 0;
    {
        // The connection lives only in this block, so it is closed before the bytes are changed.
        // If the query finds no table, the ASSERT leaves the function with the file untouched.
        Database db(file);
        Statement q = db.Prepare("SELECT rootpage, (SELECT page_size FROM pragma_page_size), (SELECT page_count FROM "
                                 "pragma_page_count) FROM sqlite_schema WHERE name = 'analytics_events'");
        ASSERT_TRUE(q.Step());
        // The special values become real page numbers here, since both are known only to the file.
        // Afterwards `page` is 1-based, so page 3 of 4096-byte pages starts at byte 8192.
        if (page == 0) page = q.ColumnInt64(0);
        if (page == -1) page = q.ColumnInt64(2);
        pageSize = q.ColumnInt64(1);
    }
    std::string bytes = test::ReadBytes(file);
    bytes[static_cast<size_t>((page - 1) * pageSize)] = '\x07';
    test::WriteBytes(file, bytes);
}

// Damage outside the progress: the analytics table is rebuilt in place and the progress stays.
struct AnalyticsDamageCase {
    const char* name;
    // Gets a closed store file that holds progress and 200 events.
    void (*damage)(const fs::path& file);
    const char* logged;        // what the error line says was done
    int minEventsKept;         // events the rebuilt table holds, at least
    int maxEventsKept;         // and at most
    const char* keptTable;     // a table the old one was kept as, or nullptr
};

void PrintTo(const AnalyticsDamageCase& c, std::ostream* os) { *os << c.name; }

// The bounds count events out of 200. Cases from which nothing can be carried over expect exactly
// 0. With only the last page damaged, 199 as the maximum demands that something was lost, and 100
// as the minimum that the other pages were really read.
const AnalyticsDamageCase kAnalyticsDamage[] = {
    {"WrongSchema", [](const fs::path& file) { RawSql(file, "DROP TABLE analytics_events; CREATE TABLE analytics_events(id, at_utc, name); INSERT INTO analytics_events VALUES(1, 'x', 'old')"); },
     "kept the table of another shape", 0, 0, "analytics_events_damaged_"},
    {"DamagedRootPage", [](const fs::path& file) { DamagePage(file, 0); }, "kept the 0 events", 0, 0, nullptr},
    // The events written last are on the file's last page: those before it are still read.
    {"DamagedLastPage", [](const fs::path& file) { DamagePage(file, -1); }, "events that could still be read", 100, 199, nullptr},
    {"AView", [](const fs::path& file) { RawSql(file, "DROP TABLE analytics_events; CREATE VIEW analytics_events AS SELECT 1 AS id"); },
     "removed the view", 0, 0, nullptr},
};

class AnalyticsDamageTest : public ::testing::TestWithParam<AnalyticsDamageCase> {
protected:
    test::TempDir dir_;
    test::LogCapture log_;
};

TEST_P(AnalyticsDamageTest, IsRebuiltAloneAndTheProgressIsKept) {
    const AnalyticsDamageCase& c = GetParam();
    const fs::path file = dir_.Path() / kSaveFileName;
    {
        // The store closes at the end of this block. As the last connection it folds its log into
        // save.db, so the damage done next hits the pages that will be read.
        auto store = KeyValueStore::Open(dir_.Path());
        store->SetInt(kSaveStore, "PassedLevels", 12);
        store->SetInt(kPrefsStore, "Money", 3400);
        // Enough events for the table to span pages of its own.
        for (int i = 0; i < 200; ++i)
            store->Db().Exec("INSERT INTO analytics_events(at_utc, name, params) VALUES('t', 'level_finish', '" +
                             std::string(100, 'p') + "')");
    }
    ASSERT_NO_FATAL_FAILURE(c.damage(file));

    auto store = KeyValueStore::Open(dir_.Path());

    const auto errors = log_.At(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    // Moving the whole file aside would take the progress with it, so no such file may appear for
    // damage that concerns analytics alone.
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("save.db.corrupt-")) << "moved aside: " << entry.path();
    EXPECT_EQ(store->GetInt(kSaveStore, "PassedLevels"), 12);
    EXPECT_EQ(store->GetInt(kPrefsStore, "Money"), 3400);

    {
        Statement count = store->Db().Prepare("SELECT count(*) FROM analytics_events");
        ASSERT_TRUE(count.Step());
        EXPECT_GE(count.ColumnInt64(0), c.minEventsKept);
        EXPECT_LE(count.ColumnInt64(0), c.maxEventsKept);
    }
    // Proves that the rebuilt table has the standard columns and takes new events. The integrity
    // check after it covers this write too, and gives the single row "ok" for a sound file.
    store->Db().Exec("INSERT INTO analytics_events(at_utc, name, params) VALUES('t', 'level_start', '{}')");
    {
        Statement check = store->Db().Prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.ColumnText(0), "ok");
    }
    if (c.keptTable) {
        std::string name;
        {
            // Looks by prefix because the rest of the kept table's name is not fixed in the case.
            Statement kept = store->Db().Prepare("SELECT name FROM sqlite_schema WHERE name LIKE ?1 || '%'");
            kept.Bind(1, c.keptTable);
            ASSERT_TRUE(kept.Step()) << "the old table was not kept";
            name = kept.ColumnText(0);
        }
        // A table name cannot be bound as a parameter, so the name just found is put in as a
        // quoted identifier. The value "old" is the row the WrongSchema case inserted.
        Statement old = store->Db().Prepare("SELECT name FROM \"" + name + "\"");
        ASSERT_TRUE(old.Step());
        EXPECT_EQ(old.ColumnText(0), "old");
    }
    // The repair must last: a second Open has to accept the file, so the count stays at the one
    // line from the first.
    store.reset();
    KeyValueStore::Open(dir_.Path());
    EXPECT_EQ(log_.At(LogLevel::Error).size(), 1u) << "the rebuilt file was found damaged again";
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsDamageTest, ::testing::ValuesIn(kAnalyticsDamage),
                         [](const auto& info) { return std::string(info.param.name); });

class RecoveryTest : public ::testing::Test {
protected:
    // Only a path: nothing exists there until a test creates it.
    fs::path File() const { return dir_.Path() / kSaveFileName; }

    test::TempDir dir_;
    test::LogCapture log_;
};

TEST_F(RecoveryTest, LogOfABrokenFileMovesWithIt) {
    {
        // A wrong-schema database in WAL mode whose last write is still only in its log.
        Database db(File());
        db.Exec("PRAGMA journal_mode=WAL; CREATE TABLE kv(k, v); INSERT INTO kv VALUES('a', 'b')");
        // The last connection to close normally copies the log into the database and deletes it.
        // This setting stops that, so the inserted row stays in the "-wal" file.
        sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    const fs::path wal = fs::path(File()).concat("-wal");
    const std::string walBytes = test::ReadBytes(wal);
    // Guards the preparation: without a filled log the test would pass without showing anything
    // about logs.
    ASSERT_FALSE(walBytes.empty());
    const std::string dbBytes = test::ReadBytes(File());

    auto store = KeyValueStore::Open(dir_.Path());

    ASSERT_EQ(log_.At(LogLevel::Error).size(), 1u);
    const std::string line = log_.At(LogLevel::Error)[0];
    const auto at = line.find(File().string() + ".corrupt-");
    ASSERT_NE(at, std::string::npos) << line;
    // The aside path is taken from the log line, from the file's own path up to the next space, so
    // the temporary folder's path must not contain one. If no space follows, the rest of the line
    // is taken.
    const fs::path aside = line.substr(at, line.find(' ', at) - at);
    EXPECT_EQ(test::ReadBytes(aside), dbBytes);
    EXPECT_EQ(test::ReadBytes(fs::path(aside).concat("-wal")), walBytes);
    EXPECT_TRUE(fs::exists(fs::path(aside).concat("-shm")));

    // The moved pair is still a readable database holding the row that was only in the log.
    Database old(aside);
    // SQLite looks for a log named after the database file plus "-wal". The row is found only
    // because the log was renamed to match.
    Statement row = old.Prepare("SELECT v FROM kv WHERE k = 'a'");
    ASSERT_TRUE(row.Step());
    EXPECT_EQ(row.ColumnText(0), "b");
}

TEST_F(RecoveryTest, UsableFilesAreKept) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        // SQLite reads a zero-byte file as an empty database: there is nothing to keep or lose.
        {"EmptyFile", [](const fs::path& file) { test::WriteBytes(file, ""); }},
        {"OtherTablesOnly", [](const fs::path& file) { RawSql(file, "CREATE TABLE notes(t); INSERT INTO notes VALUES('hi')"); }},
        {"KvOnlyWithLowerCaseTypes",
         [](const fs::path& file) {
             // SQL keywords and type names ignore case, so the comparison of kv's shape must do so
             // too, or a good file would be thrown out over its spelling.
             RawSql(file, "CREATE TABLE kv(store text not null, key text not null, type text not null, value not null, "
                          "primary key(store, key)); INSERT INTO kv VALUES('save', 'k', 'int', 5)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, so the fixture's own is not used. The log is shared,
        // and the check after the loop covers all cases at once.
        test::TempDir dir;
        const fs::path file = dir.Path() / kSaveFileName;
        c.make(file);
        auto store = KeyValueStore::Open(dir.Path());
        store->SetBool(kSaveStore, "ok", true);
        EXPECT_EQ(store->GetBool(kSaveStore, "ok"), true);
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with("save.db.corrupt-")) << entry.path();
        // Whichever of the two tables a file lacked must have been added by Open.
        Statement tables = store->Db().Prepare("SELECT count(*) FROM sqlite_schema WHERE name IN ('kv', 'analytics_events')");
        ASSERT_TRUE(tables.Step());
        EXPECT_EQ(tables.ColumnInt64(0), 2);
    }
    EXPECT_TRUE(log_.At(LogLevel::Error).empty());
}

TEST_F(RecoveryTest, OldDataSurvivesInAKeptFile) {
    // Holds a foreign table and a filled kv but no analytics table: Open has to accept the file
    // without touching the rows already there.
    RawSql(File(), "CREATE TABLE notes(t); INSERT INTO notes VALUES('hi'); "
                   "CREATE TABLE kv(store TEXT NOT NULL, key TEXT NOT NULL, type TEXT NOT NULL, value NOT NULL, "
                   "PRIMARY KEY(store, key)); INSERT INTO kv VALUES('prefs', 'Money', 'int', 900)");
    auto store = KeyValueStore::Open(dir_.Path());
    EXPECT_EQ(store->GetInt(kPrefsStore, "Money"), 900);
    Statement note = store->Db().Prepare("SELECT t FROM notes");
    ASSERT_TRUE(note.Step());
    EXPECT_EQ(note.ColumnText(0), "hi");
}

TEST_F(RecoveryTest, AFileThatCannotBeOpenedIsAnErrorNotCorruption) {
    // A directory in the file's place makes opening fail although no data is damaged. The failure
    // must reach the caller as an exception, with nothing moved and no error line about
    // corruption.
    fs::create_directories(File());
    EXPECT_THROW(KeyValueStore::Open(dir_.Path()), Error);
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_TRUE(log_.At(LogLevel::Error).empty());
}

TEST_F(RecoveryTest, ALockedGoodFileIsNotMovedAside) {
    {
        auto store = KeyValueStore::Open(dir_.Path());
        store->SetInt(kPrefsStore, "Money", 7);
        // In WAL mode readers go on while another connection writes, so the lock below would not
        // keep them out. The rollback journal makes an exclusive transaction shut out every other
        // connection, and the mode change stays in the file.
        store->Db().Exec("PRAGMA journal_mode=DELETE");
    }
    // Another program holds the rollback-journal file exclusively while it writes.
    Database other(File());
    other.Exec("BEGIN EXCLUSIVE; INSERT INTO kv VALUES('save', 'x', 'int', 1)");
    // A file that cannot be read just now says nothing about its state, so Open has to throw and
    // not treat it as broken.
    EXPECT_THROW(KeyValueStore::Open(dir_.Path()), Error);
    // Releases the lock and drops the uncommitted row. `other` stays connected but no longer
    // hinders the last Open.
    other.Exec("ROLLBACK");
    EXPECT_TRUE(log_.At(LogLevel::Error).empty());
    EXPECT_EQ(KeyValueStore::Open(dir_.Path())->GetInt(kPrefsStore, "Money"), 7);
}

TEST_F(RecoveryTest, MissingDirectoriesAreCreated) {
    const fs::path nested = dir_.Path() / "a" / "b";
    // Neither "a" nor "b" exists yet. The store is a temporary that lives until the end of this
    // statement, so it is closed before the file is looked for.
    KeyValueStore::Open(nested)->SetInt(kPrefsStore, "Money", 1);
    EXPECT_TRUE(fs::is_regular_file(nested / kSaveFileName));
}

} // namespace
} // namespace vesk
