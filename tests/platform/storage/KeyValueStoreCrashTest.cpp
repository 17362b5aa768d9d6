#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <random>

#include "platform/storage/KeyValueStore.h"
#include "tests/platform/storage/PowerCutVfs.h"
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

constexpr int kSlots = 8;
constexpr size_t kValueBytes = 256 * 1024; // 64 pages of 4 KiB

std::string SlotKey(int write) { return "slot" + std::to_string(write % kSlots); }

// What write `write` stores: its number over and over, many pages long, so a torn, stale or
// mixed-up value never passes for another.
std::string ValueOf(int write) {
    const std::string unit = std::to_string(write) + ";";
    std::string value;
    value.reserve(kValueBytes + unit.size());
    while (value.size() < kValueBytes) value += unit;
    return value;
}

// Runs in the forked child under the power-cut file system: write `first`, `first` + 1, ... each
// into slot write % kSlots, and reports each number on `reportFd` once its Set has returned.
[[noreturn]] void RunReportingWriter(const std::filesystem::path& dir, int first, std::uint32_t seed, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    test::InstallPowerCutVfs(seed);
    int code = 0;
    try {
        auto store = KeyValueStore::Open(dir);
        for (int i = first; i < first + 100'000; ++i) {
            store->SetString(kSaveStore, SlotKey(i), ValueOf(i));
            if (write(reportFd, &i, sizeof i) != sizeof i) _exit(2);
        }
        code = 4;
    } catch (...) {
        code = 3;
    }
    _exit(code);
}

// Each round a writer is killed in the middle of its writes, and the files are left as a power
// cut would leave them (synced data kept, any part of the rest). Every write the writer reported
// as done must be in the reopened store; the write in flight may be there too, whole or not at all.
TEST(KeyValueStoreCrashTest, PowerCutKeepsEveryWriteThatReturned) {
    test::TempDir dir;
    test::LogCapture log;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> writesBeforeKill(1, 4);
    std::uniform_int_distribution<int> delayUs(0, 4'000);
    constexpr int kRounds = 24;

    std::array<int, kSlots> stored; // the write each slot holds; -1 while never written
    stored.fill(-1);
    int next = 0; // the first write of the next writer
    int inFlightKept = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", first write " + std::to_string(next));
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            RunReportingWriter(dir.Path(), next, static_cast<std::uint32_t>(random()), reports[1]);
        }
        close(reports[1]);
        // Wait for a few writes to return, then kill during a later one.
        int reported = next - 1;
        for (int wanted = writesBeforeKill(random); wanted > 0; --wanted)
            ASSERT_EQ(read(reports[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported))
                << "the writer stopped before it was killed";
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Reports sent before the kill are still in the pipe.
        for (int n = 0; read(reports[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) reported = n;
        close(reports[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself, status "
                                                                        << status;
        for (int i = next; i <= reported; ++i) stored[static_cast<size_t>(i % kSlots)] = i;

        auto store = KeyValueStore::Open(dir.Path());
        ASSERT_TRUE(log.At(LogLevel::Error).empty()) << "the store was found broken";
        const int inFlight = reported + 1;
        for (int slot = 0; slot < kSlots; ++slot) {
            if (stored[static_cast<size_t>(slot)] < 0 && slot != inFlight % kSlots) continue;
            const std::optional<std::string> value = store->GetString(kSaveStore, SlotKey(slot));
            if (slot == inFlight % kSlots && value == ValueOf(inFlight)) {
                stored[static_cast<size_t>(slot)] = inFlight;
                ++inFlightKept;
                continue;
            }
            const int want = stored[static_cast<size_t>(slot)];
            if (want < 0) {
                ASSERT_FALSE(value.has_value()) << "slot " << slot << " holds a torn write";
                continue;
            }
            ASSERT_TRUE(value.has_value()) << "slot " << slot << " lost write " << want;
            ASSERT_TRUE(*value == ValueOf(want)) << "slot " << slot << " does not hold write " << want << " whole: "
                                                 << value->substr(0, 40) << "...";
        }
        next = std::max(reported, *std::max_element(stored.begin(), stored.end())) + 1;
    }
    RecordProperty("writes", next);
    RecordProperty("in_flight_writes_kept", inFlightKept);
}

} // namespace
} // namespace vesk
