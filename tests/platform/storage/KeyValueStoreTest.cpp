/*
 * Pins down what the store writes, gives back and refuses. The fixture opens a store in a
 * temporary folder, and the tests write through it and then look again, either through a reopened
 * store or through a second connection that sees the raw rows. Rows the store would not write
 * itself are inserted by SQL and go through one shared body: reading reports them once without
 * changing them, and the next write keeps them under another key. The last two tests need no store
 * and cover the default save folder and the names of files moved aside.
 */
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

#include "tests/platform/storage/StorageTestSupport.h"

namespace vesk {
namespace {

using namespace std::string_literals;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store_ = KeyValueStore::Open(dir_.Path()); }
    // The old store is reset first because a plain assignment would open the new one while the old
    // still held the file. What is read afterwards comes from the file and not from the old
    // object's memory.
    void Reopen() {
        store_.reset();
        store_ = KeyValueStore::Open(dir_.Path());
    }
    // The rows of kv as another reader of save.db sees them.
    std::string RawRow(std::string_view store, std::string_view key) {
        // A connection of its own sees only what is committed, so a row found here was really
        // written by the store.
        Database reader(dir_.Path() / kSaveFileName);
        // Gives type, SQL type and value joined by bars, such as int|integer|120. A missing row
        // gives "absent", which holds no bar and so cannot be taken for a row.
        Statement row = reader.Prepare("SELECT type, typeof(value), value FROM kv WHERE store = ?1 AND key = ?2");
        row.Bind(1, store).Bind(2, key);
        if (!row.Step()) return "absent";
        return std::string(row.ColumnText(0)) + "|" + std::string(row.ColumnText(1)) + "|" + std::string(row.ColumnText(2));
    }

    // Members are destroyed in reverse order, so with the folder declared first the store is
    // closed before the folder object goes.
    test::TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_F(KeyValueStoreTest, EveryTypeRoundTripsThroughTheFile) {
    const std::string longText(10000, 'z');
    for (std::string_view store : {kPrefsStore, kSaveStore}) {
        // Both ends of the int range are tried in both stores, as the range check on reading must
        // not cut off a valid limit.
        store_->SetInt(store, "min", std::numeric_limits<int>::min());
        store_->SetInt(store, "max", std::numeric_limits<int>::max());
    }
    store_->SetFloat(kSaveStore, "speed", 12.375f);
    // SQLite keeps reals as 8-byte doubles, which hold every float exactly. The smallest denormal
    // and infinity must therefore come back equal, not just close.
    store_->SetFloat(kSaveStore, "tiny", std::numeric_limits<float>::denorm_min());
    store_->SetFloat(kSaveStore, "inf", -std::numeric_limits<float>::infinity());
    store_->SetBool(kSaveStore, "yes", true);
    store_->SetBool(kSaveStore, "no", false);
    store_->SetString(kSaveStore, "empty", "");
    // The s suffix makes a std::string of the full length. As a plain literal the text would end
    // at its NUL byte and the tail would never be tested.
    store_->SetString(kSaveStore, "text", "d\xc3\xa9j\xc3\xa0 \"vu\" 'x' \xf0\x9f\x9a\x97\0tail"s);
    store_->SetString(kSaveStore, "long", longText);
    Reopen();

    for (std::string_view store : {kPrefsStore, kSaveStore}) {
        EXPECT_EQ(store_->GetInt(store, "min"), std::numeric_limits<int>::min()) << store;
        EXPECT_EQ(store_->GetInt(store, "max"), std::numeric_limits<int>::max()) << store;
    }
    EXPECT_EQ(store_->GetFloat(kSaveStore, "speed"), 12.375f);
    EXPECT_EQ(store_->GetFloat(kSaveStore, "tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store_->GetFloat(kSaveStore, "inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store_->GetBool(kSaveStore, "yes"), true);
    EXPECT_EQ(store_->GetBool(kSaveStore, "no"), false);
    EXPECT_EQ(store_->GetString(kSaveStore, "empty"), "");
    EXPECT_EQ(store_->GetString(kSaveStore, "text"), "d\xc3\xa9j\xc3\xa0 \"vu\" 'x' \xf0\x9f\x9a\x97\0tail"s);
    EXPECT_EQ(store_->GetString(kSaveStore, "long"), longText);

    EXPECT_EQ(RawRow(kPrefsStore, "max"), "int|integer|2147483647");
    // 12.375 and the other fractions compared as text are sums of powers of two, so their printed
    // form is exact.
    EXPECT_EQ(RawRow(kSaveStore, "speed"), "float|real|12.375");
    EXPECT_EQ(RawRow(kSaveStore, "yes"), "bool|integer|1");
    // An empty string is stored as text of length zero, not as NULL, which the column would
    // refuse.
    EXPECT_EQ(RawRow(kSaveStore, "empty"), "string|text|");
}

// Without a fallback the getters return an empty optional; with one they return the fallback
// itself.
TEST_F(KeyValueStoreTest, AbsentKeysGiveNothingOrTheFallback) {
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Money"), std::nullopt);
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Money", 250), 250);
    EXPECT_EQ(store_->GetFloat(kSaveStore, "f", 1.5f), 1.5f);
    EXPECT_EQ(store_->GetBool(kSaveStore, "b", true), true);
    EXPECT_EQ(store_->GetString(kSaveStore, "s", "none"), "none");
    EXPECT_FALSE(store_->HasKey(kSaveStore, "s"));

    // A stored zero is a value like any other, so the fallback of 250 must not take its place.
    store_->SetInt(kPrefsStore, "Money", 0);
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Money", 250), 0);
}

TEST_F(KeyValueStoreTest, StoresAreSeparateAndDeleteRemovesOneKey) {
    // The same key in two stores is two rows, since the primary key is the pair of store and key.
    store_->SetInt(kPrefsStore, "Level", 3);
    store_->SetInt(kSaveStore, "Level", 7);
    store_->SetString(kSaveStore, "Name", "Ada");

    EXPECT_TRUE(store_->DeleteKey(kSaveStore, "Level"));
    // The second call finds no row, and the return value says so without an error.
    EXPECT_FALSE(store_->DeleteKey(kSaveStore, "Level"));
    EXPECT_FALSE(store_->HasKey(kSaveStore, "Level"));
    EXPECT_EQ(store_->GetInt(kSaveStore, "Level"), std::nullopt);
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Level"), 3);
    EXPECT_TRUE(store_->HasKey(kSaveStore, "Name"));
    Reopen();
    EXPECT_FALSE(store_->HasKey(kSaveStore, "Level"));
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Level"), 3);
}

// Writing a key with another type does not lose the old value: its row is renamed and the new
// value takes the key. This happens without a read in between, and the log gets one line for it.
TEST_F(KeyValueStoreTest, SettingAnotherTypeReplacesTheValueAndKeepsTheOldRow) {
    test::LogCapture log;
    store_->SetInt(kSaveStore, "k", 5);
    store_->SetString(kSaveStore, "k", "five");
    EXPECT_EQ(store_->GetString(kSaveStore, "k"), "five");
    EXPECT_EQ(RawRow(kSaveStore, "k"), "string|text|five");
    // The kept key goes on with the time of the write, so it is looked up by prefix.
    Statement kept = store_->Db().Prepare("SELECT type || '|' || value FROM kv WHERE key LIKE 'k.replaced-%'");
    ASSERT_TRUE(kept.Step());
    EXPECT_EQ(kept.ColumnText(0), "int|5");
    EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
    // The keys try quotes and statement ends, text outside ASCII, an empty key, an embedded NUL
    // and the wildcards of LIKE. Each must be bound and compared byte for byte.
    const std::string keys[] = {"'; DROP TABLE kv; --", "\"quoted\"", "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xf0\x9f\x8f\x81",
                                "", "a\0b"s, "%_*"};
    int i = 0;
    // Each key gets its own number, so two keys mixed up would show as a wrong value.
    for (const std::string& key : keys) store_->SetInt(kSaveStore, key, i++);
    Reopen();
    i = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(store_->GetInt(kSaveStore, key), i) << key;
        ++i;
    }
    EXPECT_FALSE(store_->HasKey(kSaveStore, "a")) << "a key was cut at its NUL byte";
    Database reader(dir_.Path() / kSaveFileName);
    Statement count = reader.Prepare("SELECT count(*) FROM kv");
    ASSERT_TRUE(count.Step());
    // Six keys must give exactly six rows: none was merged with another and nothing else was
    // written.
    EXPECT_EQ(count.ColumnInt64(0), std::size(keys));
}

TEST_F(KeyValueStoreTest, EveryWriteIsCommittedWhenItReturns) {
    // No close or flush comes between the write and the look from another connection, so the
    // setter itself must have committed. The same goes for the delete.
    store_->SetInt(kPrefsStore, "Money", 120);
    EXPECT_EQ(RawRow(kPrefsStore, "Money"), "int|integer|120");
    store_->DeleteKey(kPrefsStore, "Money");
    EXPECT_EQ(RawRow(kPrefsStore, "Money"), "absent");
}

TEST_F(KeyValueStoreTest, FileHasTheSharedSchemaInWalMode) {
    Database& db = store_->Db();
    // sqlite_schema keeps the text of the CREATE statement, so this comparison also fails on a
    // change of spacing or case. Ordering by name puts analytics_events before kv, and the third
    // Step shows that there is no further table.
    Statement schema = db.Prepare("SELECT sql FROM sqlite_schema WHERE type = 'table' ORDER BY name");
    ASSERT_TRUE(schema.Step());
    EXPECT_EQ(schema.ColumnText(0), "CREATE TABLE analytics_events(id INTEGER PRIMARY KEY, at_utc TEXT NOT NULL, "
                                    "name TEXT NOT NULL, params TEXT NOT NULL)");
    ASSERT_TRUE(schema.Step());
    EXPECT_EQ(schema.ColumnText(0), "CREATE TABLE kv(store TEXT NOT NULL, key TEXT NOT NULL, type TEXT NOT NULL, "
                                    "value NOT NULL, PRIMARY KEY(store, key))");
    EXPECT_FALSE(schema.Step());

    Statement mode = db.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.ColumnText(0), "wal");
    // Unlike WAL mode, which is recorded in the file, this setting belongs to one connection. It
    // has to be asked through the store's own Database, as a second reader would report its own
    // value.
    Statement sync = db.Prepare("PRAGMA synchronous");
    ASSERT_TRUE(sync.Step());
    EXPECT_EQ(sync.ColumnInt64(0), 2) << "synchronous is not FULL";
}

// Refusal covers reads as well as writes, and store names must match exactly: "Prefs" differs from
// the real name only in case. The last check shows that a refused write left no row.
TEST_F(KeyValueStoreTest, PrefsHoldOnlyIntsAndUnknownStoresAreRefused) {
    EXPECT_THROW(store_->SetFloat(kPrefsStore, "Volume", 0.5f), Error);
    EXPECT_THROW(store_->SetString(kPrefsStore, "Name", "x"), Error);
    EXPECT_THROW(store_->SetBool(kPrefsStore, "Sound", true), Error);
    EXPECT_THROW(store_->GetString(kPrefsStore, "Name"), Error);
    EXPECT_THROW(store_->SetInt("Prefs", "Money", 1), Error);
    EXPECT_THROW(store_->GetInt("other", "Money"), Error);
    EXPECT_THROW(store_->HasKey("", "Money"), Error);
    EXPECT_THROW(store_->DeleteKey("saves", "Money"), Error);
    EXPECT_EQ(RawRow(kPrefsStore, "Volume"), "absent");
}

TEST_F(KeyValueStoreTest, NanIsRefusedAndLeavesTheOldValue) {
    store_->SetFloat(kSaveStore, "f", 2.0f);
    // SQLite turns a bound NaN into NULL, so it could not be read back as a float. The store must
    // refuse it while the old row is still in place.
    EXPECT_THROW(store_->SetFloat(kSaveStore, "f", std::nanf("")), Error);
    EXPECT_EQ(store_->GetFloat(kSaveStore, "f"), 2.0f);
}

// Rows the game itself never writes (another type than the game reads, or rows another writer of
// save.db left behind). Reading one is one error line and the default; the game's next write of
// the key keeps the row under another key before it stores the new value.
struct BadRowCase {
    // Becomes part of the test name, so it is limited to letters, digits and underscores.
    const char* name;
    const char* insertSql;                  // puts the bad row at key "k'1"
    std::string_view store;
    bool (*read)(KeyValueStore&);           // reads "k'1" as the game would; true when a value came back
    void (*write)(KeyValueStore&);          // the game's own write of "k'1"
    const char* newRow;                     // RawRow after that write
    const char* problem;                    // what the error line says of the row
};

void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.name; }

// The apostrophe tests quoting in the store's statements and messages. In the SQL literals of the
// cases it is doubled, as 'k''1', while the log shows it once.
constexpr std::string_view kKey = "k'1";
// These small functions fit the table's plain function pointers, so one test body can serve every
// type. A reader reports only whether a value came back, as a bad row must look absent.
bool ReadInt(KeyValueStore& s) { return s.GetInt(kSaveStore, kKey).has_value(); }
bool ReadFloat(KeyValueStore& s) { return s.GetFloat(kSaveStore, kKey).has_value(); }
bool ReadBool(KeyValueStore& s) { return s.GetBool(kSaveStore, kKey).has_value(); }
bool ReadString(KeyValueStore& s) { return s.GetString(kSaveStore, kKey).has_value(); }
bool ReadPrefsInt(KeyValueStore& s) { return s.GetInt(kPrefsStore, kKey).has_value(); }
// The values written differ from the bad rows in type or value, so newRow cannot match a row that
// was left unchanged.
void WriteInt(KeyValueStore& s) { s.SetInt(kSaveStore, kKey, 7); }
void WriteFloat(KeyValueStore& s) { s.SetFloat(kSaveStore, kKey, 0.5f); }
void WriteBool(KeyValueStore& s) { s.SetBool(kSaveStore, kKey, true); }
void WriteString(KeyValueStore& s) { s.SetString(kSaveStore, kKey, "new"); }
void WritePrefsInt(KeyValueStore& s) { s.SetInt(kPrefsStore, kKey, 7); }

// The first six rows have another type name than the one read. The next three name the right type
// but hold another SQL type, which is possible because the value column has no declared type and
// converts nothing. The last three are out of range: 4294967296 is 2 to the power 32 and would
// become 0 if cut to 32 bits, 1e300 exceeds the largest float, about 3.4e38, and 2 is no bool.
const BadRowCase kBadRows[] = {
    {"StringReadAsInt", "INSERT INTO kv VALUES('save', 'k''1', 'string', 'abc')", kSaveStore, ReadInt, WriteInt, "int|integer|7", "is stored as string, not int"},
    {"IntReadAsFloat", "INSERT INTO kv VALUES('save', 'k''1', 'int', 3)", kSaveStore, ReadFloat, WriteFloat, "float|real|0.5", "is stored as int, not float"},
    {"IntReadAsBool", "INSERT INTO kv VALUES('save', 'k''1', 'int', 1)", kSaveStore, ReadBool, WriteBool, "bool|integer|1", "is stored as int, not bool"},
    {"FloatReadAsString", "INSERT INTO kv VALUES('save', 'k''1', 'float', 1.5)", kSaveStore, ReadString, WriteString, "string|text|new", "is stored as float, not string"},
    {"BoolReadAsInt", "INSERT INTO kv VALUES('save', 'k''1', 'bool', 0)", kSaveStore, ReadInt, WriteInt, "int|integer|7", "is stored as bool, not int"},
    {"UnknownType", "INSERT INTO kv VALUES('save', 'k''1', 'double', 1.5)", kSaveStore, ReadFloat, WriteFloat, "float|real|0.5", "is stored as double, not float"},
    {"IntHoldingText", "INSERT INTO kv VALUES('save', 'k''1', 'int', '12')", kSaveStore, ReadInt, WriteInt, "int|integer|7", "another SQL type"},
    {"FloatHoldingInteger", "INSERT INTO kv VALUES('save', 'k''1', 'float', 3)", kSaveStore, ReadFloat, WriteFloat, "float|real|0.5", "another SQL type"},
    {"StringHoldingBlob", "INSERT INTO kv VALUES('save', 'k''1', 'string', x'00ff')", kSaveStore, ReadString, WriteString, "string|text|new", "another SQL type"},
    {"IntOutOfRange", "INSERT INTO kv VALUES('prefs', 'k''1', 'int', 4294967296)", kPrefsStore, ReadPrefsInt, WritePrefsInt, "int|integer|7", "out of the int range"},
    {"FloatOutOfRange", "INSERT INTO kv VALUES('save', 'k''1', 'float', 1e300)", kSaveStore, ReadFloat, WriteFloat, "float|real|0.5", "out of the float range"},
    {"BoolNotZeroOrOne", "INSERT INTO kv VALUES('save', 'k''1', 'bool', 2)", kSaveStore, ReadBool, WriteBool, "bool|integer|1", "not a bool"},
};

// The parameter comes through WithParamInterface because the base fixture already is a gtest Test;
// TestWithParam would bring in a second one.
class BadRowTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BadRowCase> {
protected:
    // The keys of `store` other than kKey, with their rows.
    std::vector<std::string> OtherRows(std::string_view store) {
        Database reader(dir_.Path() / kSaveFileName);
        // quote() gives the value as an SQL literal, so a blob with a NUL byte can be compared as
        // text: x'00ff' comes back as X'00FF'.
        Statement rows = reader.Prepare("SELECT key, type, typeof(value), quote(value) FROM kv WHERE store = ?1 AND key <> ?2");
        rows.Bind(1, store).Bind(2, kKey);
        std::vector<std::string> result;
        while (rows.Step())
            result.push_back(std::string(rows.ColumnText(0)) + "|" + std::string(rows.ColumnText(1)) + "|" +
                             std::string(rows.ColumnText(2)) + "|" + std::string(rows.ColumnText(3)));
        return result;
    }

    // Built before SetUp runs, so it also captures what the store logs while opening.
    test::LogCapture log_;
};

TEST_P(BadRowTest, ReadsAsAbsentWithOneErrorAndTheNextWriteKeepsTheRow) {
    const BadRowCase& c = GetParam();
    store_->Db().Exec(c.insertSql);
    // Taken before the first read, to show later both that reading left the row alone and that the
    // kept row is the same one.
    const std::string before = RawRow(c.store, kKey);
    // The value in the quoted form that OtherRows uses. It is copied into a string before the
    // statement ends.
    const std::string quoted = [&] {
        Statement q = store_->Db().Prepare("SELECT quote(value) FROM kv WHERE key = 'k''1'");
        return q.Step() ? std::string(q.ColumnText(0)) : std::string();
    }();

    // Read twice on purpose: both reads must give nothing, yet together they may log only one
    // line.
    EXPECT_FALSE(c.read(*store_)) << "a bad row was read as a value";
    EXPECT_FALSE(c.read(*store_));
    auto errors = log_.At(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "one line per key, not one per read";
    for (const std::string& part : {"key \"k'1\""s, "store \"" + std::string(c.store) + "\"", (dir_.Path() / kSaveFileName).string(),
                                    std::string(c.problem)})
        EXPECT_NE(errors[0].find(part), std::string::npos) << part << " missing from: " << errors[0];
    EXPECT_EQ(RawRow(c.store, kKey), before) << "reading changed the row";

    // This write adds the second error line, which says under which key the old row was kept.
    c.write(*store_);
    errors = log_.At(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(RawRow(c.store, kKey), c.newRow);
    const std::vector<std::string> kept = OtherRows(c.store);
    ASSERT_EQ(kept.size(), 1u) << "the old row was not kept";
    // The key is the first field and contains no bar, so the text up to the first bar is the whole
    // kept key.
    const std::string keptKey = kept[0].substr(0, kept[0].find('|'));
    EXPECT_TRUE(std::regex_match(keptKey, std::regex(R"(k'1\.replaced-\d{8}T\d{6}Z)"))) << keptKey;
    // Puts the expected row together from its type fields and the quoted value. For
    // StringReadAsInt, `before` is string|text|abc; cut at its last bar and joined with the quoted
    // value it becomes string|text|'abc', which must equal the kept row without its key.
    EXPECT_EQ(kept[0].substr(keptKey.size() + 1), before.substr(0, before.rfind('|')) + "|" + quoted) << "not the old row";
    EXPECT_NE(errors[1].find("\"" + keptKey + "\""), std::string::npos) << errors[1];

    // The row under the key is now a good one, so a fresh store reads it without an error line.
    // Writing the same type again replaces it in place, and both counts stay as they were.
    Reopen();
    EXPECT_TRUE(c.read(*store_));
    c.write(*store_);
    EXPECT_EQ(OtherRows(c.store).size(), 1u) << "a good row was kept aside";
    EXPECT_EQ(log_.At(LogLevel::Error).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRowTest, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ASecondBadRowOfOneKeyIsKeptUnderItsOwnName) {
    test::LogCapture log;
    // Within one second, so the kept names differ only by their counter.
    for (int i = 0; i < 3; ++i) {
        // Each round puts a string over the int written in the round before, so every SetInt meets
        // a bad row again.
        store_->Db().Exec("INSERT OR REPLACE INTO kv VALUES('save', 'n', 'string', 'v" + std::to_string(i) + "')");
        store_->SetInt(kSaveStore, "n", i);
    }
    Statement kept = store_->Db().Prepare("SELECT group_concat(value, ',') FROM (SELECT value FROM kv WHERE key LIKE 'n.replaced-%' ORDER BY value)");
    ASSERT_TRUE(kept.Step());
    // All three values are still there, so no kept row overwrote an earlier one.
    EXPECT_EQ(kept.ColumnText(0), "v0,v1,v2");
}

// Sets or unsets environment variables for one test and restores them afterwards.
class ScopedEnv {
public:
    // Remembers the old value, then changes the variable; a null `value` unsets it.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied because setenv may invalidate the pointer from getenv. An empty
        // optional means the variable was not set, which differs from being set to an empty
        // string.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // Goes backwards so that a variable set twice ends with its oldest value, the one from
        // before the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DefaultSaveDirectoryTest, PrefersXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME wins and then HOME is not needed, as the last case shows. If it is
    // empty, unset or relative it is passed over and the path is built from HOME.
    const Case cases[] = {{"/data/xdg", "/home/u", "/data/xdg/vesk-ride"},
                          {"", "/home/u", "/home/u/.local/share/vesk-ride"},
                          {nullptr, "/home/u", "/home/u/.local/share/vesk-ride"},
                          {"relative/dir", "/home/u", "/home/u/.local/share/vesk-ride"},
                          {"/data/xdg", nullptr, "/data/xdg/vesk-ride"}};
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts from the real environment.
        ScopedEnv env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(DefaultSaveDirectory(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", nullptr);
    // An empty HOME counts as none. With neither variable usable there is no folder to fall back
    // on, so the function must throw.
    env.Set("HOME", "");
    EXPECT_THROW(DefaultSaveDirectory(), Error);
}

TEST(CorruptFileAsidePathTest, UsesUtcTimeAndSkipsTakenNames) {
    test::TempDir dir;
    const auto file = dir.Path() / "save.db";
    // 2024-02-29 23:59:58 UTC
    const auto when = std::chrono::system_clock::from_time_t(1709251198);
    // The time is passed in, so the name can be given in full. It must be written in UTC, or the
    // result would change with the time zone of the machine.
    const std::string base = file.string() + ".corrupt-20240229T235958Z";
    EXPECT_EQ(CorruptFileAsidePath(file, when).string(), base);

    test::WriteBytes(base, "x");
    EXPECT_EQ(CorruptFileAsidePath(file, when).string(), base + "-1");
    // Only the companion "-1-wal" exists, not "-1" itself. The name is still skipped, since a log
    // moved along with the file would land on that companion.
    test::WriteBytes(base + "-1-wal", "x");
    EXPECT_EQ(CorruptFileAsidePath(file, when).string(), base + "-2") << "a taken companion name must count";
}

} // namespace
} // namespace vesk
