#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/storage/Database.h"

namespace vesk {

/// The settings store: integer values only (e.g. "Money").
inline constexpr std::string_view kPrefsStore = "prefs";
/// The save-game store: int, float, bool and string values.
inline constexpr std::string_view kSaveStore = "save";
/// Name of the file, inside the save directory, that holds both stores.
inline constexpr std::string_view kSaveFileName = "save.db";

/// Type of a stored value; its name is what the `type` column holds.
enum class ValueType { Int, Float, Bool, String };

/// "int", "float", "bool" or "string".
std::string_view ValueTypeName(ValueType type);

/// The game's persistent stores in one SQLite file (table `kv`, one row per store and key, with the
/// value's type beside it). Every Set is its own committed transaction (or part of the transaction
/// open on Db()), so a crash loses nothing written before it. A row that does not hold a valid
/// value of the type asked for (another type, a value of another SQL type, out of range) reads as
/// absent, with one error line per key; a Set over such a row first keeps it under the key
/// "<key>.replaced-<UTC time>" (one error line), so another program's data is never silently lost.
/// Using a store name other than kPrefsStore or kSaveStore throws Error. Main thread only.
class KeyValueStore {
public:
    /// Opens `directory`/save.db, creating the directory and the file when missing. Damage that
    /// leaves the progress (table kv) whole is repaired in place: table analytics_events is rebuilt
    /// with the events that can still be read (one that has another shape is kept under another
    /// name) and the file compacted, with one error line. Any other file that is not a readable
    /// store is moved aside to save.db.corrupt-<UTC time> (one error line) and a fresh store is
    /// started. Throws Error, naming the file and the cause (a read-only folder, a full disk),
    /// when the file cannot be opened, repaired or moved at all.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& directory);

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The int stored at `key`, or nothing when absent or not a valid int.
    std::optional<int> GetInt(std::string_view store, std::string_view key);
    /// The float stored at `key`, or nothing when absent or not a valid float.
    std::optional<float> GetFloat(std::string_view store, std::string_view key);
    /// The bool stored at `key`, or nothing when absent or not a valid bool.
    std::optional<bool> GetBool(std::string_view store, std::string_view key);
    /// The string stored at `key`, or nothing when absent or not a valid string.
    std::optional<std::string> GetString(std::string_view store, std::string_view key);

    /// The int stored at `key`, or `fallback` when absent.
    int GetInt(std::string_view store, std::string_view key, int fallback) { return GetInt(store, key).value_or(fallback); }
    /// The float stored at `key`, or `fallback` when absent.
    float GetFloat(std::string_view store, std::string_view key, float fallback) {
        return GetFloat(store, key).value_or(fallback);
    }
    /// The bool stored at `key`, or `fallback` when absent.
    bool GetBool(std::string_view store, std::string_view key, bool fallback) {
        return GetBool(store, key).value_or(fallback);
    }
    /// The string stored at `key`, or `fallback` when absent.
    std::string GetString(std::string_view store, std::string_view key, std::string_view fallback);

    /// Stores an int at `key`, replacing whatever was there.
    void SetInt(std::string_view store, std::string_view key, int value);
    /// Stores a float at `key`, replacing whatever was there; NaN cannot be stored and throws Error.
    void SetFloat(std::string_view store, std::string_view key, float value);
    /// Stores a bool at `key`, replacing whatever was there.
    void SetBool(std::string_view store, std::string_view key, bool value);
    /// Stores a string at `key`, replacing whatever was there.
    void SetString(std::string_view store, std::string_view key, std::string_view value);

    /// Whether `key` holds a value of any type.
    bool HasKey(std::string_view store, std::string_view key);
    /// Removes `key`; false when it was not there.
    bool DeleteKey(std::string_view store, std::string_view key);

    /// The connection to save.db, shared with other tables of the game (analytics).
    Database& Db() { return *db_; }

private:
    explicit KeyValueStore(std::unique_ptr<Database> db) : db_(std::move(db)) {}

    void CheckStore(std::string_view store) const;
    void CheckAccess(std::string_view store, std::string_view key, ValueType type) const;
    // Why the current row of kSelectSql is not a valid `type` value; empty when it is one.
    static std::string RowProblem(const Statement& row, ValueType type);
    // True the first time a bad row of this key is reported.
    bool FirstReport(std::string_view store, std::string_view key);
    std::optional<Statement> FindValue(std::string_view store, std::string_view key, ValueType requested);
    Statement PrepareWrite(std::string_view store, std::string_view key, ValueType type);
    // Why the row at `key` is not a valid `type` value; empty when it is one or there is none.
    std::string StoredRowProblem(std::string_view store, std::string_view key, ValueType type);
    // Copies the row at `key` to a free "<key>.replaced-<UTC time>" key and returns that key.
    std::string KeepRow(std::string_view store, std::string_view key);
    void RunWrite(Statement& write, std::string_view store, std::string_view key, ValueType type);
    std::string Describe(std::string_view store, std::string_view key) const;

    std::unique_ptr<Database> db_;
    // Keys (store, NUL, key) whose bad row was reported since the store was opened.
    std::set<std::string, std::less<>> reported_;
};

/// Where the game keeps save.db: $XDG_DATA_HOME/vesk-ride, or $HOME/.local/share/vesk-ride when
/// XDG_DATA_HOME is unset, empty or relative. Throws Error when neither variable gives a place.
std::filesystem::path DefaultSaveDirectory();

/// The first free name for moving the broken `file` aside at `now`:
/// "<file>.corrupt-YYYYMMDDTHHMMSSZ" (UTC), then "-1", "-2"... when that name or its -wal/-shm
/// companions are taken.
std::filesystem::path CorruptFileAsidePath(const std::filesystem::path& file,
                                           std::chrono::system_clock::time_point now);

} // namespace vesk
