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
    void Reopen() {
        store_.reset();
        store_ = KeyValueStore::Open(dir_.Path());
    }
    // The rows of kv as another reader of save.db sees them.
    std::string RawRow(std::string_view store, std::string_view key) {
        Database reader(dir_.Path() / kSaveFileName);
        Statement row = reader.Prepare("SELECT type, typeof(value), value FROM kv WHERE store = ?1 AND key = ?2");
        row.Bind(1, store).Bind(2, key);
        if (!row.Step()) return "absent";
        return std::string(row.ColumnText(0)) + "|" + std::string(row.ColumnText(1)) + "|" + std::string(row.ColumnText(2));
    }

    test::TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_F(KeyValueStoreTest, EveryTypeRoundTripsThroughTheFile) {
    const std::string longText(10000, 'z');
    for (std::string_view store : {kPrefsStore, kSaveStore}) {
        store_->SetInt(store, "min", std::numeric_limits<int>::min());
        store_->SetInt(store, "max", std::numeric_limits<int>::max());
    }
    store_->SetFloat(kSaveStore, "speed", 12.375f);
    store_->SetFloat(kSaveStore, "tiny", std::numeric_limits<float>::denorm_min());
    store_->SetFloat(kSaveStore, "inf", -std::numeric_limits<float>::infinity());
    store_->SetBool(kSaveStore, "yes", true);
    store_->SetBool(kSaveStore, "no", false);
    store_->SetString(kSaveStore, "empty", "");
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
    EXPECT_EQ(RawRow(kSaveStore, "speed"), "float|real|12.375");
    EXPECT_EQ(RawRow(kSaveStore, "yes"), "bool|integer|1");
    EXPECT_EQ(RawRow(kSaveStore, "empty"), "string|text|");
}

TEST_F(KeyValueStoreTest, AbsentKeysGiveNothingOrTheFallback) {
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Money"), std::nullopt);
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Money", 250), 250);
    EXPECT_EQ(store_->GetFloat(kSaveStore, "f", 1.5f), 1.5f);
    EXPECT_EQ(store_->GetBool(kSaveStore, "b", true), true);
    EXPECT_EQ(store_->GetString(kSaveStore, "s", "none"), "none");
    EXPECT_FALSE(store_->HasKey(kSaveStore, "s"));

    store_->SetInt(kPrefsStore, "Money", 0);
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Money", 250), 0);
}

TEST_F(KeyValueStoreTest, StoresAreSeparateAndDeleteRemovesOneKey) {
    store_->SetInt(kPrefsStore, "Level", 3);
    store_->SetInt(kSaveStore, "Level", 7);
    store_->SetString(kSaveStore, "Name", "Ada");

    EXPECT_TRUE(store_->DeleteKey(kSaveStore, "Level"));
    EXPECT_FALSE(store_->DeleteKey(kSaveStore, "Level"));
    EXPECT_FALSE(store_->HasKey(kSaveStore, "Level"));
    EXPECT_EQ(store_->GetInt(kSaveStore, "Level"), std::nullopt);
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Level"), 3);
    EXPECT_TRUE(store_->HasKey(kSaveStore, "Name"));
    Reopen();
    EXPECT_FALSE(store_->HasKey(kSaveStore, "Level"));
    EXPECT_EQ(store_->GetInt(kPrefsStore, "Level"), 3);
}

TEST_F(KeyValueStoreTest, SettingAnotherTypeReplacesTheValue) {
    store_->SetInt(kSaveStore, "k", 5);
    store_->SetString(kSaveStore, "k", "five");
    EXPECT_EQ(store_->GetString(kSaveStore, "k"), "five");
    EXPECT_EQ(RawRow(kSaveStore, "k"), "string|text|five");
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
    const std::string keys[] = {"'; DROP TABLE kv; --", "\"quoted\"", "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xf0\x9f\x8f\x81",
                                "", "a\0b"s, "%_*"};
    int i = 0;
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
    EXPECT_EQ(count.ColumnInt64(0), std::size(keys));
}

TEST_F(KeyValueStoreTest, EveryWriteIsCommittedWhenItReturns) {
    store_->SetInt(kPrefsStore, "Money", 120);
    EXPECT_EQ(RawRow(kPrefsStore, "Money"), "int|integer|120");
    store_->DeleteKey(kPrefsStore, "Money");
    EXPECT_EQ(RawRow(kPrefsStore, "Money"), "absent");
}

TEST_F(KeyValueStoreTest, FileHasTheSharedSchemaInWalMode) {
    Database& db = store_->Db();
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
    Statement sync = db.Prepare("PRAGMA synchronous");
    ASSERT_TRUE(sync.Step());
    EXPECT_EQ(sync.ColumnInt64(0), 2) << "synchronous is not FULL";
}

struct MismatchCase {
    const char* name;
    std::string_view store;
    void (*set)(KeyValueStore&, std::string_view store);
    void (*get)(KeyValueStore&, std::string_view store);
    const char* stored;
    const char* requested;
};

void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.name; }

void SetInt(KeyValueStore& s, std::string_view store) { s.SetInt(store, "k'1", 1); }
void SetFloat(KeyValueStore& s, std::string_view store) { s.SetFloat(store, "k'1", 1.0f); }
void SetBool(KeyValueStore& s, std::string_view store) { s.SetBool(store, "k'1", true); }
void SetString(KeyValueStore& s, std::string_view store) { s.SetString(store, "k'1", "1"); }
void GetInt(KeyValueStore& s, std::string_view store) { s.GetInt(store, "k'1", 0); }
void GetFloat(KeyValueStore& s, std::string_view store) { s.GetFloat(store, "k'1"); }
void GetBool(KeyValueStore& s, std::string_view store) { s.GetBool(store, "k'1", false); }
void GetString(KeyValueStore& s, std::string_view store) { s.GetString(store, "k'1"); }

const MismatchCase kMismatches[] = {
    {"IntAsFloat", kSaveStore, SetInt, GetFloat, "int", "float"},
    {"IntAsBool", kSaveStore, SetInt, GetBool, "int", "bool"},
    {"IntAsString", kSaveStore, SetInt, GetString, "int", "string"},
    {"FloatAsInt", kSaveStore, SetFloat, GetInt, "float", "int"},
    {"FloatAsString", kSaveStore, SetFloat, GetString, "float", "string"},
    {"BoolAsInt", kSaveStore, SetBool, GetInt, "bool", "int"},
    {"StringAsInt", kSaveStore, SetString, GetInt, "string", "int"},
    {"StringAsBool", kSaveStore, SetString, GetBool, "string", "bool"},
    {"PrefsIntAsFloat", kPrefsStore, SetInt, GetFloat, "int", "float"},
    {"PrefsIntAsString", kPrefsStore, SetInt, GetString, "int", "string"},
};

class TypeMismatchTest : public KeyValueStoreTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(TypeMismatchTest, ReadingAnotherTypeThrowsNamingBoth) {
    const MismatchCase& c = GetParam();
    c.set(*store_, c.store);
    try {
        c.get(*store_, c.store);
        FAIL() << "read a " << c.stored << " as " << c.requested;
    } catch (const Error& e) {
        const std::string message = e.what();
        for (const std::string& part : {"\"k'1\""s, "\"" + std::string(c.store) + "\"", std::string(c.stored) + " ",
                                        std::string(c.requested)})
            EXPECT_NE(message.find(part), std::string::npos) << part << " missing from: " << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TypeMismatchTest, ::testing::ValuesIn(kMismatches),
                         [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_THROW(store_->SetFloat(kSaveStore, "f", std::nanf("")), Error);
    EXPECT_EQ(store_->GetFloat(kSaveStore, "f"), 2.0f);
}

// Rows another writer of save.db could leave behind; reading them is an error, never a guess.
struct MalformedCase {
    const char* name;
    const char* insertSql;
    void (*get)(KeyValueStore&);
    const char* expected;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

const MalformedCase kMalformed[] = {
    {"UnknownType", "INSERT INTO kv VALUES('save', 'k', 'double', 1.5)", [](KeyValueStore& s) { s.GetFloat(kSaveStore, "k"); }, "stored as double"},
    {"IntHoldingText", "INSERT INTO kv VALUES('save', 'k', 'int', '12')", [](KeyValueStore& s) { s.GetInt(kSaveStore, "k"); }, "another SQL type"},
    {"FloatHoldingInteger", "INSERT INTO kv VALUES('save', 'k', 'float', 3)", [](KeyValueStore& s) { s.GetFloat(kSaveStore, "k"); }, "another SQL type"},
    {"StringHoldingBlob", "INSERT INTO kv VALUES('save', 'k', 'string', x'00ff')", [](KeyValueStore& s) { s.GetString(kSaveStore, "k"); }, "another SQL type"},
    {"IntOutOfRange", "INSERT INTO kv VALUES('prefs', 'k', 'int', 4294967296)", [](KeyValueStore& s) { s.GetInt(kPrefsStore, "k"); }, "out of the int range"},
    {"FloatOutOfRange", "INSERT INTO kv VALUES('save', 'k', 'float', 1e300)", [](KeyValueStore& s) { s.GetFloat(kSaveStore, "k"); }, "out of the float range"},
    {"BoolNotZeroOrOne", "INSERT INTO kv VALUES('save', 'k', 'bool', 2)", [](KeyValueStore& s) { s.GetBool(kSaveStore, "k"); }, "not a bool"},
};

class MalformedRowTest : public KeyValueStoreTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedRowTest, ReadingThrowsNamingTheKey) {
    const MalformedCase& c = GetParam();
    store_->Db().Exec(c.insertSql);
    try {
        c.get(*store_);
        FAIL() << "read a malformed row";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("key \"k\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedRowTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets or unsets environment variables for one test and restores them afterwards.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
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
    const Case cases[] = {{"/data/xdg", "/home/u", "/data/xdg/vesk-ride"},
                          {"", "/home/u", "/home/u/.local/share/vesk-ride"},
                          {nullptr, "/home/u", "/home/u/.local/share/vesk-ride"},
                          {"relative/dir", "/home/u", "/home/u/.local/share/vesk-ride"},
                          {"/data/xdg", nullptr, "/data/xdg/vesk-ride"}};
    for (const Case& c : cases) {
        ScopedEnv env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(DefaultSaveDirectory(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", "");
    EXPECT_THROW(DefaultSaveDirectory(), Error);
}

TEST(CorruptFileAsidePathTest, UsesUtcTimeAndSkipsTakenNames) {
    test::TempDir dir;
    const auto file = dir.Path() / "save.db";
    // 2024-02-29 23:59:58 UTC
    const auto when = std::chrono::system_clock::from_time_t(1709251198);
    const std::string base = file.string() + ".corrupt-20240229T235958Z";
    EXPECT_EQ(CorruptFileAsidePath(file, when).string(), base);

    test::WriteBytes(base, "x");
    EXPECT_EQ(CorruptFileAsidePath(file, when).string(), base + "-1");
    test::WriteBytes(base + "-1-wal", "x");
    EXPECT_EQ(CorruptFileAsidePath(file, when).string(), base + "-2") << "a taken companion name must count";
}

} // namespace
} // namespace vesk
