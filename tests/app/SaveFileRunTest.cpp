#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/KeyValueStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// The game itself, started as a player would start it, with its output in `output`.
pid_t StartGame(const std::vector<std::string>& args, const fs::path& output) {
    const pid_t child = fork();
    if (child != 0) return child;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(VESK_RIDE_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VESK_RIDE_BINARY, argv.data());
    _exit(127);
}

int WaitForGame(pid_t game) {
    int status = 0;
    EXPECT_EQ(waitpid(game, &status, 0), game);
    return status;
}

int RunGame(const std::vector<std::string>& args, const fs::path& output) {
    const int status = WaitForGame(StartGame(args, output));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What another program finds in save.db once the game is gone.
struct SaveFile {
    std::string integrity;
    std::int64_t passedLevels = 0;
    std::int64_t money = 0;
    std::vector<int> winLevelNumbers; // level_number of every "level_finish" of a win, in order
};

SaveFile ReadSaveFile(const fs::path& dir) {
    SaveFile file;
    Database db(dir / kSaveFileName);
    {
        Statement check = db.Prepare("PRAGMA integrity_check");
        file.integrity = check.Step() ? std::string(check.ColumnText(0)) : "no answer";
    }
    {
        Statement kv = db.Prepare("SELECT (SELECT value FROM kv WHERE store = 'save' AND key = 'PassedLevels'), "
                                  "(SELECT value FROM kv WHERE store = 'prefs' AND key = 'Money')");
        if (kv.Step()) {
            file.passedLevels = kv.ColumnInt64(0);
            file.money = kv.ColumnInt64(1);
        }
    }
    Statement events = db.Prepare("SELECT params FROM analytics_events WHERE name = 'level_finish' ORDER BY id");
    while (events.Step()) {
        const auto params = nlohmann::json::parse(events.ColumnText(0));
        if (params.value("result", "") == "win" && params.value("progress", "") == "100")
            file.winLevelNumbers.push_back(std::stoi(params.value("level_number", "0")));
    }
    return file;
}

bool Contains(const fs::path& file, std::string_view text) { return test::ReadBytes(file).find(text) != std::string::npos; }

// The log's size and change time; a new value means the game has committed since.
std::pair<std::uintmax_t, std::int64_t> LogStamp(const fs::path& dir) {
    struct stat info {};
    if (stat((dir / kSaveFileName).concat("-wal").c_str(), &info) != 0) return {0, 0};
    return {static_cast<std::uintmax_t>(info.st_size), info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

// PassedLevels as another program reading save.db sees it now; -1 before there is one.
std::int64_t CommittedPassedLevels(Database& reader) {
    try {
        Statement q = reader.Prepare("SELECT value FROM kv WHERE store = 'save' AND key = 'PassedLevels'");
        return q.Step() ? q.ColumnInt64(0) : -1;
    } catch (const DatabaseError&) {
        return -1; // the game has not made its tables yet
    }
}

// The game is killed at moments of its play, round after round on one save folder: after a
// random time, or as soon as another reader sees the progress of a new win committed. After
// every kill the file is whole, progress and money have only moved forward, and every recorded
// win matches the stored progress: a win's progress and its event are stored together or not at all.
TEST(SaveFileRunTest, KilledAtRandomMomentsTheStoreStaysWholeAndInStep) {
    test::TempDir dir;
    const fs::path saveDir = dir.Path() / "save";
    const fs::path output = dir.Path() / "output.txt";
    std::mt19937 random(20261225);
    // A level takes the headless game a few tenths of a second; kills land anywhere in it, also
    // during start-up and the reload after a win.
    std::uniform_int_distribution<int> delayMs(30, 450);
    constexpr int kKills = 16;

    SaveFile last;
    int roundsWithProgress = 0;
    for (int round = 0; round < kKills; ++round) {
        const bool atWin = round % 2 == 1;
        const auto delay = std::chrono::milliseconds(delayMs(random));
        SCOPED_TRACE("round " + std::to_string(round) +
                     (atWin ? ", kill at the next win" : ", kill after " + std::to_string(delay.count()) + " ms"));
        const pid_t game = StartGame({"--headless", "--autoplay", "--levels", "1000", "--save-dir", saveDir.string()}, output);
        ASSERT_GT(game, 0);
        if (!atWin) {
            std::this_thread::sleep_for(delay);
        } else {
            // A win is the moment where half-stored work would show: look at every commit.
            std::optional<Database> reader;
            auto stamp = LogStamp(saveDir);
            // Generous: a loaded machine (a parallel test run) can slow a level down many times.
            bool won = false;
            for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
                 !won && std::chrono::steady_clock::now() < end;) {
                int status = 0;
                ASSERT_EQ(waitpid(game, &status, WNOHANG), 0) << "the game stopped by itself, status " << status << "\n"
                                                              << test::ReadBytes(output);
                if (const auto now = LogStamp(saveDir); now != stamp) {
                    stamp = now;
                    if (!reader) reader.emplace(saveDir / kSaveFileName);
                    won = CommittedPassedLevels(*reader) > last.passedLevels;
                }
                if (!won) std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            EXPECT_TRUE(won) << "no win was committed within 90 s";
        }
        kill(game, SIGKILL);
        const int status = WaitForGame(game);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        if (!fs::exists(saveDir / kSaveFileName)) continue; // killed before the store was made

        const SaveFile now = ReadSaveFile(saveDir);
        ASSERT_EQ(now.integrity, "ok");
        ASSERT_GE(now.passedLevels, last.passedLevels) << "progress went backwards";
        ASSERT_GE(now.money, last.money) << "money went backwards";
        ASSERT_EQ(static_cast<std::int64_t>(now.winLevelNumbers.size()), now.passedLevels)
            << "a win's progress and its level_finish event were not stored together";
        // The k-th win reports the level number one above the (k-1)-th.
        for (size_t k = 1; k < now.winLevelNumbers.size(); ++k)
            ASSERT_EQ(now.winLevelNumbers[k] - now.winLevelNumbers[k - 1], 1) << "win " << k;
        if (now.passedLevels > last.passedLevels) ++roundsWithProgress;
        last = now;
    }
    EXPECT_GE(roundsWithProgress, kKills / 2) << "the kills at a win did not land after one";
    EXPECT_FALSE(Contains(output, "not a readable store")) << test::ReadBytes(output);
    EXPECT_FALSE(Contains(output, "damaged")) << test::ReadBytes(output);

    // And the game goes on from there: the next level is the one after the stored progress.
    const fs::path summary = dir.Path() / "summary.txt";
    const int code = RunGame({"--headless", "--autoplay", "--levels", "1", "--json", "--save-dir", saveDir.string()}, summary);
    // A level the bot does not finish in time ends as a timeout (exit 1); the ride is not what this
    // test is about, only that the game goes on from the stored progress.
    ASSERT_TRUE(code == 0 || (code == 1 && Contains(summary, "\"result\": \"timeout\"")))
        << "exit " << code << "\n" << test::ReadBytes(summary);
    EXPECT_TRUE(Contains(summary, "\"number\": " + std::to_string(last.passedLevels + 1) + ","))
        << test::ReadBytes(summary);
    RecordProperty("levels_passed", static_cast<int>(last.passedLevels));
    RecordProperty("rounds_with_progress", roundsWithProgress);
}

// A row the game never wrote that way (the start counter "_seed" stored as text) costs one error
// line and the default: the game starts, plays and keeps the row beside its own value.
TEST(SaveFileRunTest, AWronglyTypedRowIsOneErrorLineAndTheGamePlays) {
    test::TempDir dir;
    const fs::path saveDir = dir.Path() / "save";
    KeyValueStore::Open(saveDir)->Db().Exec("INSERT INTO kv VALUES('save', '_seed', 'int', 'seven')");
    const fs::path output = dir.Path() / "output.txt";

    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--levels", "1", "--save-dir", saveDir.string()}, output), 0)
        << test::ReadBytes(output);

    const std::string text = test::ReadBytes(output);
    std::vector<std::string> errors;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find("error") != std::string::npos) errors.push_back(line);
    ASSERT_EQ(errors.size(), 2u) << "one line for the read, one for the write that kept the row:\n" << text;
    for (const std::string& line : errors) EXPECT_NE(line.find("key \"_seed\""), std::string::npos) << line;
    auto store = KeyValueStore::Open(saveDir);
    Statement kept = store->Db().Prepare("SELECT value FROM kv WHERE key LIKE '\\_seed.replaced-%' ESCAPE '\\'");
    ASSERT_TRUE(kept.Step()) << "the row was lost";
    EXPECT_EQ(kept.ColumnText(0), "seven");
    EXPECT_EQ(store->GetInt(kSaveStore, "_seed"), 1);
}

} // namespace
} // namespace vesk
