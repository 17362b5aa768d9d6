#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/storage/KeyValueStore.h"
#include "tests/platform/storage/FullDiskVfs.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// A fault of the machine, made in a forked child so that neither its limits nor its lost
// privileges reach the test.
struct MachineFaultCase {
    const char* name;
    void (*beforeOpen)(const fs::path& dir); // in the child, before the store is opened
    void (*afterOpen)();                     // in the child, once the store is open
    const char* cause;                       // what the error says went wrong
};

void PrintTo(const MachineFaultCase& c, std::ostream* os) { *os << c.name; }

// Permissions bind a privileged process only once it has given its privileges up.
void BecomeNobody() {
    if (geteuid() != 0) return;
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(5);
}

const MachineFaultCase kFaults[] = {
    {"ReadOnlyFolder",
     [](const fs::path& dir) {
         chmod((dir / kSaveFileName).c_str(), 0666);
         chmod(dir.c_str(), 0555);
         BecomeNobody();
     },
     nullptr, "the folder "},
    {"ReadOnlyFile",
     [](const fs::path& dir) {
         chmod(dir.c_str(), 0777);
         chmod((dir / kSaveFileName).c_str(), 0444);
         BecomeNobody();
     },
     nullptr, "the file is read-only"},
    {"FileSizeLimit",
     [](const fs::path&) { std::signal(SIGXFSZ, SIG_IGN); },
     [] {
         // Nothing may grow any more: the next write to the log goes past the limit.
         const rlimit limit{0, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     "the file-size limit was reached"},
    {"FullDisk", [](const fs::path&) { test::InstallFullDiskVfs(); }, [] { test::FillDisk(); }, "the disk is full"},
};

// Runs in the child: opens the store and writes, reporting the first error on `reportFd`.
[[noreturn]] void RunFaultyWriter(const fs::path& dir, const MachineFaultCase& c, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    c.beforeOpen(dir);
    std::string message = "no error";
    try {
        auto store = KeyValueStore::Open(dir);
        if (c.afterOpen) c.afterOpen();
        store->SetInt(kPrefsStore, "Money", 999);
        store->SetString(kSaveStore, "big", std::string(64 * 1024, 'x'));
    } catch (const std::exception& e) {
        message = e.what();
    }
    if (write(reportFd, message.data(), message.size()) != static_cast<ssize_t>(message.size())) _exit(2);
    _exit(0);
}

class MachineFaultTest : public ::testing::TestWithParam<MachineFaultCase> {
protected:
    test::TempDir dir_;
    test::LogCapture log_;
};

TEST_P(MachineFaultTest, IsReportedByItsCauseNamingTheFileAndLosesNothing) {
    const MachineFaultCase& c = GetParam();
    {
        auto store = KeyValueStore::Open(dir_.Path());
        store->SetInt(kPrefsStore, "Money", 250);
        store->SetInt(kSaveStore, "PassedLevels", 7);
    }
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        RunFaultyWriter(dir_.Path(), c, report[1]);
    }
    close(report[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer died, status " << status;
    chmod(dir_.Path().c_str(), 0755);
    chmod((dir_.Path() / kSaveFileName).c_str(), 0644);

    EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    EXPECT_NE(message.find((dir_.Path() / kSaveFileName).string()), std::string::npos) << "names the file: " << message;
    for (const char* sql : {"running \"", "preparing \"", "PRAGMA", "INSERT"})
        EXPECT_EQ(message.find(sql), std::string::npos) << "told as the SQL that failed: " << message;

    auto store = KeyValueStore::Open(dir_.Path());
    EXPECT_EQ(store->GetInt(kPrefsStore, "Money"), 250);
    EXPECT_EQ(store->GetInt(kSaveStore, "PassedLevels"), 7);
    EXPECT_FALSE(store->HasKey(kSaveStore, "big"));
    EXPECT_TRUE(log_.At(LogLevel::Error).empty()) << "the store was found damaged: " << log_.At(LogLevel::Error)[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, MachineFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vesk
