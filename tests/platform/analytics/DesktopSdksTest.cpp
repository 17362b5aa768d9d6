/*
 * Checks the attribution key's form, masking and environment lookup, then the desktop attribution
 * and social SDKs. Both SDKs expect Init before Start or ActivateApp; when called without it they
 * log a line and stay inactive. The tests watch them through their getters and through a log
 * capture that is set up before the SDK, so its lines can be counted.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/analytics/AttributionKey.h"
#include "platform/analytics/DesktopAttributionSdk.h"
#include "platform/analytics/DesktopSocialSdk.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace vesk {
namespace {

// The form test expects this key to be accepted, and its first and last two characters are the
// ones the masked form shows.
constexpr const char* kGoodKey = "ab3DEfGh1JkLmN0pQrSTyz";

TEST(AttributionKey, FormIsExactlyTwentyTwoAsciiLettersAndDigits) {
    const struct {
        std::string key;
        bool wellFormed;
    } cases[] = {
        {kGoodKey, true},
        {"0123456789012345678901", true},
        {"ab3DEfGh1JkLmN0pQrSTy", false},   // 21
        {"ab3DEfGh1JkLmN0pQrSTyzz", false}, // 23
        {"ab3DEfGh1JkLmN0pQrST-z", false},
        {"ab3DEfGh1JkLmN0pQrST z", false},
        {"ab3DEfGh1JkLmN0pQrSé", false},    // 22 bytes, not ASCII
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AttributionKey::IsWellFormed(c.key), c.wellFormed) << '"' << c.key << '"';
}

// Eight characters is the shortest length here that shows its ends, leaving four hidden. Seven
// characters and none at all mask to the same text.
TEST(AttributionKey, MaskShowsTwoCharactersAtEachEndOrNothingForShortKeys) {
    EXPECT_EQ(AttributionKey::Masked(kGoodKey), "ab…yz");
    EXPECT_EQ(AttributionKey::Masked("12345678"), "12…78");
    EXPECT_EQ(AttributionKey::Masked("1234567"), "…");
    EXPECT_EQ(AttributionKey::Masked(""), "…");
}

TEST(AttributionKey, ReadFromTheEnvironment) {
    // setenv needs a null-terminated name, which the std::string copy guarantees.
    const std::string name(AttributionKey::kEnvironmentVariable);
    ::setenv(name.c_str(), kGoodKey, 1);
    EXPECT_EQ(AttributionKey::FromEnvironment(), kGoodKey);
    ::unsetenv(name.c_str());
    // An unset variable reads as an empty key rather than as an error, which is the "missing" case
    // of the start test below.
    EXPECT_EQ(AttributionKey::FromEnvironment(), "");
}

// A missing key is an ordinary setup and gives one info line, while a malformed one gives one
// error. Neither starts the SDK.
TEST(DesktopAttributionSdk, StartsOnlyWithAWellFormedKeyAndNeverLogsIt) {
    const struct {
        const char* label;
        std::string key;
        bool started;
        int infoLines;
        int errorLines;
    } cases[] = {
        {"missing", "", false, 1, 0},
        {"malformed", "ab3DEfGh1JkLmN0pQrSTy!", false, 0, 1},
        {"short malformed", "abc", false, 0, 1},
        {"well formed", kGoodKey, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::LogCapture log;
        DesktopAttributionSdk sdk;
        sdk.Init(c.key, "");
        sdk.Start();
        // The second call must add no line and change no state; the expected line counts cover
        // both calls.
        sdk.Start();
        EXPECT_EQ(sdk.IsStarted(), c.started);
        const auto infos = log.At(LogLevel::Info);
        const auto errors = log.At(LogLevel::Error);
        EXPECT_EQ(infos.size(), static_cast<size_t>(c.infoLines));
        EXPECT_EQ(errors.size(), static_cast<size_t>(c.errorLines));
        // An empty key is skipped because find("") matches at position 0 of any line, which would
        // fail the check. The search is for the whole key, so the masked form may appear.
        if (!c.key.empty()) {
            for (const auto& level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
                for (const std::string& line : log.At(level)) EXPECT_EQ(line.find(c.key), std::string::npos) << line;
        }
        if (c.started) {
            EXPECT_NE(infos[0].find("ab…yz"), std::string::npos) << infos[0];
        }
        if (c.errorLines > 0) {
            EXPECT_NE(errors[0].find("malformed"), std::string::npos) << errors[0];
        }
    }
}

// The outcome matches the "missing" row above: one info line and no start.
TEST(DesktopAttributionSdk, StartWithoutInitCountsAsNoKey) {
    test::LogCapture log;
    DesktopAttributionSdk sdk;
    sdk.Start();
    EXPECT_FALSE(sdk.IsStarted());
    EXPECT_EQ(log.At(LogLevel::Info).size(), 1u);
}

TEST(DesktopSocialSdk, InitCompletesAtOnceAndActivationNeedsInit) {
    test::LogCapture log;
    DesktopSocialSdk sdk;
    sdk.ActivateApp();
    EXPECT_EQ(sdk.Activations(), 0);
    EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);

    bool initializedInCallback = false;
    int completions = 0;
    // The callback runs inside Init, and the SDK must already report itself initialized by then.
    // That is why the flag is read in the callback and not afterwards.
    sdk.Init([&] { initializedInCallback = sdk.IsInitialized(), ++completions; }, nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(initializedInCallback);
    sdk.ActivateApp();
    EXPECT_EQ(sdk.Activations(), 1);
    // Still the one error from the early call, so the activation after Init logged none.
    EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
}

} // namespace
} // namespace vesk
