/*
 * Checks how AndroidHelper derives an API level from the build-version record and caches it, and
 * how AndroidVersion prints the record. The reader and the cache are both global, so the fixture
 * swaps the reader, clears the cache and undoes both after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Error.h"
#include "platform/device/BuildVersion.h"
#include "tests/support/TestSupport.h"
#include "utilities/AndroidHelper.h"
#include "utilities/AndroidVersion.h"

namespace vesk {
namespace {

// Swaps the platform's build-version reader for one that reports `info` and counts its reads.
class AndroidHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CurrentBuildVersionReader();
        CurrentBuildVersionReader() = [this] {
            // Counted before the throw, so failed reads are included.
            ++reads;
            if (fail) throw Error("Build$VERSION not reachable");
            return info;
        };
        AndroidHelper::ResetCacheForTests();
    }
    void TearDown() override {
        // The replacement captures this fixture and must not outlive it. Clearing the cache keeps
        // a faked level from reaching later tests.
        CurrentBuildVersionReader() = saved;
        AndroidHelper::ResetCacheForTests();
    }
    BuildVersionReader saved;
    BuildVersionInfo info;
    int reads = 0;
    bool fail = false;
};

TEST_F(AndroidHelperTest, ApiLevelIsClampedAndOldBelow26) {
    struct Case {
        int sdk, level;
        bool old;
    };
    // Levels are held within 1 to 100, so -5 gives 1 and 120 gives 100. 25 is the last old level
    // and 26 the first that is not.
    for (const Case& c : {Case{0, 1, true}, Case{-5, 1, true}, Case{120, 100, false}, Case{25, 25, true},
                          Case{26, 26, false}, Case{31, 31, false}}) {
        info.SDK_INT = c.sdk;
        // Without this, each later case would still get the first case's level, 1.
        AndroidHelper::ResetCacheForTests();
        EXPECT_EQ(AndroidHelper::ApiLevel(), c.level) << c.sdk;
        EXPECT_EQ(AndroidHelper::IsOldDevice(), c.old) << c.sdk;
    }
}

TEST_F(AndroidHelperTest, ReadsTheRecordOnlyOnce) {
    info.SDK_INT = 25;
    EXPECT_TRUE(AndroidHelper::IsOldDevice());
    // Changed after the first read, so the 25 below can only come from the cache.
    info.SDK_INT = 30;
    EXPECT_EQ(AndroidHelper::ApiLevel(), 25);
    EXPECT_EQ(reads, 1);
}

TEST_F(AndroidHelperTest, ReadFailureIsLoggedOnceAndRaisedToEveryUser) {
    fail = true;
    test::LogCapture log;
    EXPECT_THROW(AndroidHelper::ApiLevel(), Error);
    // The second call raises the stored failure again without another read or log line.
    EXPECT_THROW(AndroidHelper::IsOldDevice(), Error);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Build$VERSION not reachable"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(reads, 1) << "the failed read is the stored result";
}

TEST_F(AndroidHelperTest, AllVersionListsEveryFieldInOrderWithoutTrailingLineFeed) {
    // The values follow the struct's field order, with both integers last, while the output is
    // sorted by field name; the 2 therefore appears in fourth place.
    info = {"base", "REL", "eng.1234", "12", "31", "2023-05-01", 2, 31};
    EXPECT_EQ(AndroidVersion::ALL_VERSION(),
              "BASE_OS: base\nCODENAME: REL\nINCREMENTAL: eng.1234\nPREVIEW_SDK_INT: 2\nRELEASE: 12\nSDK: 31\n"
              "SDK_INT: 31\nSECURITY_PATCH: 2023-05-01");
    EXPECT_EQ(AndroidVersion::SECURITY_PATCH(), "2023-05-01");
    EXPECT_EQ(AndroidVersion::PREVIEW_SDK_INT(), 2);
}

TEST_F(AndroidHelperTest, MissingReaderIsAClearError) {
    // Empties the reader itself; TearDown puts the saved one back.
    CurrentBuildVersionReader() = nullptr;
    try {
        AndroidVersion::SDK_INT();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "no build-version reader is set");
    }
}

} // namespace
} // namespace vesk
