#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/storage/KeyValueStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace vesk {
namespace {

// Runs in the forked child: continues the sequence n = i, then s = "i", one committed write each,
// until killed. It resumes at the last n, since the previous writer may have died between n and s.
// Reports on `readyFd` once the store is open.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int readyFd) {
    // Never outlive a parent that died mid-test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int code = 0;
    try {
        auto store = KeyValueStore::Open(dir);
        int i = store->GetInt(kSaveStore, "n", 0);
        const char ready = 1;
        if (write(readyFd, &ready, 1) != 1) _exit(2);
        // Bounded so a parent that never kills still gets an answer.
        for (const int end = i + 1'000'000; i < end; ++i) {
            store->SetInt(kSaveStore, "n", i);
            store->SetString(kSaveStore, "s", std::to_string(i));
        }
        code = 4;
    } catch (...) {
        code = 3;
    }
    _exit(code);
}

TEST(KeyValueStoreCrashTest, WritersKilledMidWriteLoseNothingCommitted) {
    test::TempDir dir;
    test::LogCapture log;
    std::mt19937 random(20240229);
    std::uniform_int_distribution<int> delayUs(0, 10'000);
    constexpr int kRounds = 40;

    int last = -1; // n after the previous kill; -1 while nothing was written
    int roundsWithProgress = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            RunWriter(dir.Path(), ready[1]);
        }
        close(ready[1]);
        // Most kills land in the write loop; every fourth may land while the writer is still
        // opening the store and recovering the log the previous one left.
        const bool waitUntilOpen = round % 4 != 3;
        char byte = 0;
        const ssize_t started = waitUntilOpen ? read(ready[0], &byte, 1) : 1;
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ready[0]);
        ASSERT_EQ(started, 1) << "the writer failed before it began, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself, status "
                                                                        << status;

        auto store = KeyValueStore::Open(dir.Path());
        const std::optional<int> n = store->GetInt(kSaveStore, "n");
        const std::optional<std::string> s = store->GetString(kSaveStore, "s");
        if (!n) {
            ASSERT_EQ(last, -1) << "n vanished";
            ASSERT_FALSE(s.has_value()) << "s written before n";
            continue;
        }
        ASSERT_GE(*n, last) << "n went backwards";
        if (*n > last) ++roundsWithProgress;
        if (*n == 0 && !s) {
            last = 0;
            continue;
        }
        ASSERT_TRUE(s.has_value()) << "s lost while n = " << *n;
        ASSERT_TRUE(*s == std::to_string(*n) || *s == std::to_string(*n - 1)) << "n = " << *n << ", s = " << *s;
        last = *n;
    }
    EXPECT_GT(roundsWithProgress, 0) << "no kill landed while writes were going on";
    EXPECT_TRUE(log.At(LogLevel::Error).empty()) << "a reopened store was found broken";
    RecordProperty("last_n", last);
    RecordProperty("rounds_with_progress", roundsWithProgress);
}

} // namespace
} // namespace vesk
