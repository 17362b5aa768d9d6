// Fuzzes the save store: each input is the whole of save.db. The store is opened the way the game
// opens it, the values the game reads are read, and a level's win is written (progress, money and
// its analytics event). Whatever the file holds, opening it in a writable folder must give a store
// (a damaged file is moved aside for a fresh one); a bad row may end its read as an error; a write
// that reported success must be found again when the store is reopened.

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/analytics/StoredAnalyticsSdk.h"
#include "platform/log/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// The save folder of this process, emptied before each input and removed at exit.
fs::path g_dir;

struct StoredValue {
    std::string_view store;
    std::string_view key;
    vesk::ValueType type;
};

// What the game reads from save.db at start and through a level.
constexpr StoredValue kGameValues[] = {
    {vesk::kPrefsStore, "Money", vesk::ValueType::Int},
    {vesk::kSaveStore, "PassedLevels", vesk::ValueType::Int},
    {vesk::kSaveStore, "LastSceneNumber", vesk::ValueType::Int},
    {vesk::kSaveStore, "ReloadsCount", vesk::ValueType::Int},
    {vesk::kSaveStore, "CompletedLevelsPerSession", vesk::ValueType::Int},
    {vesk::kSaveStore, "CompletedLevelsCount", vesk::ValueType::Int},
    {vesk::kSaveStore, "_seed", vesk::ValueType::Int},
    {vesk::kSaveStore, "IsWeakDevice2", vesk::ValueType::Bool},
    {vesk::kSaveStore, "LastShuffledIndexLevels", vesk::ValueType::Int},
    {vesk::kSaveStore, "IsLastLevelWinLevels", vesk::ValueType::Bool},
};

void Read(vesk::KeyValueStore& store, const StoredValue& value) {
    switch (value.type) {
    case vesk::ValueType::Int: store.GetInt(value.store, value.key); break;
    case vesk::ValueType::Float: store.GetFloat(value.store, value.key); break;
    case vesk::ValueType::Bool: store.GetBool(value.store, value.key); break;
    case vesk::ValueType::String: store.GetString(value.store, value.key); break;
    }
}

// The passed-levels count after a win, or nothing when the store refused a read or the write.
std::optional<int> Win(vesk::KeyValueStore& store) {
    try {
        const int passed = store.GetInt(vesk::kSaveStore, "PassedLevels", 0);
        const int next = passed < std::numeric_limits<int>::max() ? passed + 1 : passed;
        store.SetInt(vesk::kSaveStore, "PassedLevels", next);
        store.SetInt(vesk::kPrefsStore, "Money", store.GetInt(vesk::kPrefsStore, "Money", 0) / 2 + 100);
        vesk::StoredAnalyticsSdk(store.Db()).ReportEvent("level_finish", {{"level_number", std::to_string(next)}});
        return next;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The store in the scratch folder; any error opening it there is a fault.
std::unique_ptr<vesk::KeyValueStore> OpenOrDie() {
    try {
        return vesk::KeyValueStore::Open(g_dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "opening save.db failed: %s\n", e.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vesk::Log::SetConsoleEnabled(false);
    g_dir = fs::temp_directory_path() / ("vesk-fuzz-store-" + std::to_string(::getpid()));
    std::atexit([] { fs::remove_all(g_dir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk;
    fs::remove_all(g_dir);
    fs::create_directories(g_dir);
    {
        std::ofstream out(g_dir / kSaveFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::optional<int> won;
    {
        std::unique_ptr<KeyValueStore> store = OpenOrDie();
        for (const StoredValue& value : kGameValues) {
            try {
                Read(*store, value);
            } catch (const std::exception&) {
            }
        }
        won = Win(*store);
    }
    if (won) {
        std::unique_ptr<KeyValueStore> again = OpenOrDie();
        if (again->GetInt(kSaveStore, "PassedLevels") != *won) {
            std::fprintf(stderr, "a win stored as %d was not found again\n", *won);
            std::abort();
        }
    }
    return 0;
}
