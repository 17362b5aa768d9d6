#include "platform/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <span>
#include <unordered_set>
#include <vector>

#include "platform/log/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vesk {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCreateKvSql =
    "CREATE TABLE kv(store TEXT NOT NULL, key TEXT NOT NULL, type TEXT NOT NULL, value NOT NULL, "
    "PRIMARY KEY(store, key))";
constexpr std::string_view kCreateAnalyticsSql =
    "CREATE TABLE analytics_events(id INTEGER PRIMARY KEY, at_utc TEXT NOT NULL, name TEXT NOT NULL, "
    "params TEXT NOT NULL)";

constexpr std::string_view kObjectTypeSql = "SELECT type FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE";
constexpr std::string_view kSelectSql = "SELECT type, value FROM kv WHERE store = ?1 AND key = ?2";
constexpr std::string_view kUpsertSql =
    "INSERT INTO kv(store, key, type, value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(store, key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr std::string_view kHasSql = "SELECT 1 FROM kv WHERE store = ?1 AND key = ?2";
constexpr std::string_view kDeleteSql = "DELETE FROM kv WHERE store = ?1 AND key = ?2";
constexpr std::string_view kCopyRowSql =
    "INSERT INTO kv(store, key, type, value) SELECT store, ?3, type, value FROM kv WHERE store = ?1 AND key = ?2";

constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm"};
using CompanionFlags = std::array<bool, std::size(kCompanionSuffixes)>;

// What table_info reports for one column of a table the file must have as created above.
struct ColumnShape {
    std::string_view name;
    std::string_view declaredType;
    bool notNull;
    int primaryKeyIndex; // 1-based position in the primary key, 0 when not part of it
};

struct TableShape {
    std::string_view name;
    std::string_view createSql;
    std::span<const ColumnShape> columns;
};

constexpr ColumnShape kKvColumns[] = {
    {"store", "TEXT", true, 1}, {"key", "TEXT", true, 2}, {"type", "TEXT", true, 0}, {"value", "", true, 0}};
// INTEGER PRIMARY KEY is the rowid, which table_info reports as nullable.
constexpr ColumnShape kAnalyticsColumns[] = {
    {"id", "INTEGER", false, 1}, {"at_utc", "TEXT", true, 0}, {"name", "TEXT", true, 0}, {"params", "TEXT", true, 0}};

constexpr TableShape kTables[] = {{"kv", kCreateKvSql, kKvColumns},
                                  {"analytics_events", kCreateAnalyticsSql, kAnalyticsColumns}};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Whether the current row of pragma_table_info describes `want`.
bool Matches(const Statement& info, const ColumnShape& want) {
    return EqualsNoCase(info.ColumnText(0), want.name) && EqualsNoCase(info.ColumnText(1), want.declaredType) &&
           (info.ColumnInt64(2) != 0) == want.notNull && info.ColumnInt64(3) == want.primaryKeyIndex;
}

// Why an existing table does not match `shape`; empty when it matches or does not exist.
std::string TableMismatch(Database& db, const TableShape& shape) {
    {
        Statement kind = db.Prepare(kObjectTypeSql);
        kind.Bind(1, shape.name);
        if (!kind.Step()) return {};
        if (kind.ColumnText(0) != "table")
            return std::string("'").append(shape.name).append("' is a ").append(kind.ColumnText(0)).append(", not a table");
    }
    Statement info = db.Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid");
    info.Bind(1, shape.name);
    size_t count = 0;
    bool same = true;
    while (same && info.Step()) {
        same = count < shape.columns.size() && Matches(info, shape.columns[count]);
        ++count;
    }
    if (same && count == shape.columns.size()) return {};
    return "table '" + std::string(shape.name) + "' does not have the schema " + std::string(shape.createSql);
}

// The first line of `pragma`'s report that is not "ok", on one line; empty when all is well.
std::string IntegrityReport(Database& db, std::string_view pragma) {
    Statement check = db.Prepare(pragma);
    while (check.Step()) {
        if (check.ColumnText(0) == "ok") continue;
        // Reports span lines; the log line about the file must stay one line.
        std::string report(check.ColumnText(0));
        std::replace(report.begin(), report.end(), '\n', ' ');
        return report;
    }
    return {};
}

std::string ObjectType(Database& db, std::string_view name) {
    Statement kind = db.Prepare(kObjectTypeSql);
    kind.Bind(1, name);
    return kind.Step() ? std::string(kind.ColumnText(0)) : std::string();
}

// Why the open file is not a readable store (empty when it is one, possibly lacking tables), and
// whether the progress in it (table kv) is whole all the same, the damage lying elsewhere.
struct Damage {
    std::string why;
    bool progressWhole = false;
};

// Failures that say nothing about the file's content (locked, unreadable) are thrown.
Damage FindDamage(Database& db) {
    try {
        // The full check: quick_check passes a key index that has lost its rows, and every lookup
        // would then find no value and every write would store the key a second time.
        std::string why;
        if (std::string report = IntegrityReport(db, "PRAGMA integrity_check"); !report.empty()) why = "integrity check: " + report;
        for (const TableShape& table : kTables)
            if (why.empty()) why = TableMismatch(db, table);
        if (why.empty()) return {};
        const bool kvWhole = TableMismatch(db, kTables[0]).empty() &&
                             (ObjectType(db, "kv").empty() || IntegrityReport(db, "PRAGMA integrity_check(kv)").empty());
        return {why, kvWhole};
    } catch (const DatabaseError& e) {
        if (e.IsMachineFault()) throw;
        if (e.IsCorruption()) return {sqlite3_errstr(e.Code()), false};
        // The checks above are fixed, valid SQL: any other failure comes from what the file holds
        // (its header, a schema that does not parse, a value too big), which no later start would
        // read either.
        return {sqlite3_errmsg(db.Handle()), false};
    }
}

// `now` as YYYYMMDDTHHMMSSZ (UTC), for names of things kept aside.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

CompanionFlags ExistingCompanions(const fs::path& file) {
    CompanionFlags flags{};
    for (size_t i = 0; i < flags.size(); ++i) flags[i] = Exists(WithSuffix(file, kCompanionSuffixes[i]));
    return flags;
}

bool NameTaken(const fs::path& candidate) {
    const CompanionFlags companions = ExistingCompanions(candidate);
    return Exists(candidate) || std::find(companions.begin(), companions.end(), true) != companions.end();
}

// Moves `file` and the companions it had before it was opened (`hadBefore`) to the first free
// aside name; returns where the file went. Companions SQLite created while checking the file hold
// nothing of it and are removed.
fs::path MoveAside(const fs::path& file, const CompanionFlags& hadBefore) {
    const fs::path aside = CorruptFileAsidePath(file, std::chrono::system_clock::now());
    // Companions first: an orphaned -wal left beside a missing save.db would be discarded by
    // SQLite when it creates the fresh file, while a save.db left behind is just found again.
    for (size_t i = 0; i < hadBefore.size(); ++i) {
        const fs::path companion = WithSuffix(file, kCompanionSuffixes[i]);
        std::error_code ec;
        if (hadBefore[i]) fs::rename(companion, WithSuffix(aside, kCompanionSuffixes[i]), ec);
        else fs::remove(companion, ec);
        if (ec) throw Error("cannot move " + companion.string() + " aside: " + ec.message());
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) throw Error("cannot move " + file.string() + " aside: " + ec.message());
    return aside;
}

void PrepareStoreFile(Database& db) {
    // SQLite silently opens a write-protected file read-only; every later write would then fail.
    if (sqlite3_db_readonly(db.Handle(), "main") == 1)
        throw Error("cannot write " + db.Path().string() + ": " + ReadOnlyCause(db.Path()));
    {
        Statement mode = db.Prepare("PRAGMA journal_mode=WAL");
        if (mode.Step() && mode.ColumnText(0) != "wal") {
            // Still safe, only slower: the rollback journal with synchronous=FULL is crash-proof too.
            Log::Warning(db.Path().string() + ": write-ahead log not available, using journal mode " +
                         std::string(mode.ColumnText(0)));
        }
    }
    // Each write is synced before it returns, so even a power cut keeps it.
    db.Exec("PRAGMA synchronous=FULL");
    for (const TableShape& table : kTables) {
        Statement exists = db.Prepare(kObjectTypeSql);
        exists.Bind(1, table.name);
        if (!exists.Step()) db.Exec(table.createSql);
    }
}

// Rebuilds table analytics_events around intact progress, inside the file: a table of another
// shape is kept under `aside` with its rows; a table with damaged pages gives the fresh one the
// events that can still be read and is then unlisted, and the file is compacted so that none of
// its pages remain. Returns what was done, for the log line.
std::string RebuildAnalytics(Database& db, const std::string& aside) {
    const TableShape& shape = kTables[1];
    const std::string kind = ObjectType(db, shape.name);
    const bool isTable = kind == "table";
    const bool sameShape = isTable && TableMismatch(db, shape).empty();
    const bool damaged = isTable && !IntegrityReport(db, "PRAGMA quick_check(analytics_events)").empty();
    struct Event {
        std::int64_t id;
        std::string at, name, params;
    };
    // Read before anything is written: a write that meets a damaged page rolls back all of it.
    std::vector<Event> readable;
    if (damaged && sameShape) {
        try {
            // Damaged pages can hand out the same row twice: the first of each id is kept.
            std::unordered_set<std::int64_t> ids;
            Statement read = db.Prepare("SELECT id, at_utc, name, params FROM analytics_events ORDER BY id");
            while (read.Step())
                if (ids.insert(read.ColumnInt64(0)).second)
                    readable.push_back({read.ColumnInt64(0), std::string(read.ColumnText(1)), std::string(read.ColumnText(2)),
                                        std::string(read.ColumnText(3))});
        } catch (const DatabaseError& e) {
            if (!e.IsCorruption()) throw;
        }
    }
    std::string done;
    {
        Transaction rebuild(db);
        if (isTable && (damaged || !sameShape)) {
            db.Exec("ALTER TABLE analytics_events RENAME TO \"" + aside + "\"");
            db.Exec(shape.createSql);
            Statement write = db.Prepare("INSERT INTO analytics_events(id, at_utc, name, params) VALUES(?1, ?2, ?3, ?4)");
            for (const Event& e : readable) {
                write.Bind(1, e.id).Bind(2, std::string_view(e.at)).Bind(3, std::string_view(e.name)).Bind(4, std::string_view(e.params));
                write.Step();
                write.Reset();
            }
            if (damaged) {
                // Its pages cannot be walked to be freed: unlist the table, and compacting the
                // file below leaves them out.
                db.Exec("PRAGMA writable_schema=ON");
                Statement unlist = db.Prepare("DELETE FROM sqlite_schema WHERE tbl_name = ?1");
                unlist.Bind(1, std::string_view(aside));
                unlist.Step();
                db.Exec("PRAGMA writable_schema=OFF");
                done = "kept the " + std::to_string(readable.size()) + " events that could still be read";
            } else {
                done = "kept the table of another shape as '" + aside + "'";
            }
        } else if (!isTable && !kind.empty()) {
            // A view, index or trigger of that name holds no events.
            db.Exec("DROP " + kind + " \"analytics_events\"");
            db.Exec(shape.createSql);
            done = "removed the " + kind + " of that name";
        }
        rebuild.Commit();
    }
    // Pages of an unlisted table, or damage outside every table, go with a compaction.
    if (!IntegrityReport(db, "PRAGMA quick_check").empty()) db.Exec("VACUUM");
    return done;
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        const bool denied = ec == std::errc::permission_denied || ec == std::errc::read_only_file_system;
        throw Error("cannot create the save folder " + directory.string() + ": " +
                    (denied ? ReadOnlyCause(directory) : ec.message()));
    }
    const fs::path file = directory / kSaveFileName;

    const CompanionFlags companions = ExistingCompanions(file);
    auto db = std::make_unique<Database>(file);
    Damage damage = FindDamage(*db);
    // SQLite opens a file whose header names a write format newer than it knows for reading only;
    // where nothing of the machine forbids writing, that header is damage, or the game could
    // never store a win again.
    if (damage.why.empty() && sqlite3_db_readonly(db->Handle(), "main") == 1 && MachineReadOnlyCause(file).empty())
        damage = {"its header lets it be read but not written", false};
    if (!damage.why.empty() && damage.progressWhole && sqlite3_db_readonly(db->Handle(), "main") == 0) {
        // The progress is whole: repair the rest in place rather than set the progress aside with it.
        try {
            const std::string base = "analytics_events_damaged_" + UtcStamp(std::chrono::system_clock::now());
            std::string aside = base;
            for (int n = 1; !ObjectType(*db, aside).empty(); ++n) aside = base + "_" + std::to_string(n);
            const std::string done = RebuildAnalytics(*db, aside);
            if (Damage left = FindDamage(*db); left.why.empty()) {
                Log::Error(file.string() + " was damaged outside the progress (" + damage.why +
                           "); rebuilt its analytics table" + (done.empty() ? "" : " and " + done) +
                           "; the progress is kept as it was");
                damage = {};
            }
        } catch (const DatabaseError& e) {
            // A fault of the machine is reported as such; anything the file's own content makes
            // the repair fail on (damage, a header SQLite refuses, rows that contradict the table)
            // sends the file aside whole, as when the progress itself is damaged. A damaged free-page
            // list makes SQLite report a full disk: moving the file aside needs no room, so a failed
            // repair of a damaged file never stops the start for that.
            if (e.IsMachineFault() && (e.Code() & 0xff) != SQLITE_FULL) throw;
        }
    }
    bool prepared = false;
    if (damage.why.empty()) {
        // A file the checks pass can still refuse being made ready on what it holds (a header that
        // claims more pages than a file may have): that is damage too, unlike a fault of the machine.
        try {
            PrepareStoreFile(*db);
            prepared = true;
        } catch (const DatabaseError& e) {
            if (e.IsMachineFault()) throw;
            damage = {std::string("making it ready failed: ") + sqlite3_errstr(e.Code()), false};
        }
    }
    if (!damage.why.empty()) {
        // Leave the file's bytes exactly as found: no checkpoint of its log into it on close.
        sqlite3_db_config(db->Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.reset();
        const fs::path aside = MoveAside(file, companions);
        Log::Error(file.string() + " is not a readable store (" + damage.why + "); moved it to " + aside.string() +
                   " and started a fresh store");
        db = std::make_unique<Database>(file);
    }
    if (!prepared) PrepareStoreFile(*db);
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(db)));
}

std::string_view ValueTypeName(ValueType type) {
    constexpr std::string_view names[] = {"int", "float", "bool", "string"};
    return names[static_cast<int>(type)];
}

std::string KeyValueStore::Describe(std::string_view store, std::string_view key) const {
    return "key \"" + std::string(key) + "\" in store \"" + std::string(store) + "\" of " + db_->Path().string();
}

void KeyValueStore::CheckStore(std::string_view store) const {
    if (store != kPrefsStore && store != kSaveStore)
        throw Error("unknown store \"" + std::string(store) + "\" in " + db_->Path().string() + " (stores are \"" +
                    std::string(kPrefsStore) + "\" and \"" + std::string(kSaveStore) + "\")");
}

void KeyValueStore::CheckAccess(std::string_view store, std::string_view key, ValueType type) const {
    CheckStore(store);
    if (store == kPrefsStore && type != ValueType::Int)
        throw Error(Describe(store, key) + ": store \"" + std::string(kPrefsStore) + "\" holds only int values, not " +
                    std::string(ValueTypeName(type)));
}

std::string KeyValueStore::RowProblem(const Statement& row, ValueType type) {
    const std::string_view storedName = row.ColumnText(0);
    const std::string_view typeName = ValueTypeName(type);
    if (storedName != typeName)
        return "is stored as " + std::string(storedName) + ", not " + std::string(typeName);
    constexpr SqlType kStorage[] = {SqlType::Integer, SqlType::Real, SqlType::Integer, SqlType::Text};
    if (row.ColumnType(1) != kStorage[static_cast<int>(type)])
        return "is marked " + std::string(storedName) + " but its value has another SQL type";
    if (type == ValueType::Int) {
        const std::int64_t value = row.ColumnInt64(1);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return "holds " + std::to_string(value) + ", out of the int range";
    } else if (type == ValueType::Float) {
        const double value = row.ColumnDouble(1);
        if (std::isfinite(value) && !std::isfinite(static_cast<float>(value)))
            return "holds " + std::to_string(value) + ", out of the float range";
    } else if (type == ValueType::Bool) {
        const std::int64_t value = row.ColumnInt64(1);
        if (value != 0 && value != 1) return "holds " + std::to_string(value) + ", which is not a bool (0 or 1)";
    }
    return {};
}

bool KeyValueStore::FirstReport(std::string_view store, std::string_view key) {
    std::string id(store);
    id.append(1, '\0').append(key);
    return reported_.insert(std::move(id)).second;
}

std::optional<Statement> KeyValueStore::FindValue(std::string_view store, std::string_view key, ValueType requested) {
    CheckAccess(store, key, requested);
    Statement row = db_->Prepare(kSelectSql);
    row.Bind(1, store).Bind(2, key);
    if (!row.Step()) return std::nullopt;
    if (const std::string problem = RowProblem(row, requested); !problem.empty()) {
        // Someone else's bytes, not the game's: the game goes on with its default, and the row
        // stays as it is until the game writes the key (see RunWrite).
        if (FirstReport(store, key))
            Log::Error(Describe(store, key) + " " + problem + "; using the default " + std::string(ValueTypeName(requested)) +
                       " value instead");
        return std::nullopt;
    }
    return row;
}

std::optional<int> KeyValueStore::GetInt(std::string_view store, std::string_view key) {
    auto row = FindValue(store, key, ValueType::Int);
    if (!row) return std::nullopt;
    return static_cast<int>(row->ColumnInt64(1));
}

std::optional<float> KeyValueStore::GetFloat(std::string_view store, std::string_view key) {
    auto row = FindValue(store, key, ValueType::Float);
    if (!row) return std::nullopt;
    return static_cast<float>(row->ColumnDouble(1));
}

std::optional<bool> KeyValueStore::GetBool(std::string_view store, std::string_view key) {
    auto row = FindValue(store, key, ValueType::Bool);
    if (!row) return std::nullopt;
    return row->ColumnInt64(1) == 1;
}

std::optional<std::string> KeyValueStore::GetString(std::string_view store, std::string_view key) {
    auto row = FindValue(store, key, ValueType::String);
    if (!row) return std::nullopt;
    return std::string(row->ColumnText(1));
}

std::string KeyValueStore::GetString(std::string_view store, std::string_view key, std::string_view fallback) {
    if (auto value = GetString(store, key)) return std::move(*value);
    return std::string(fallback);
}

Statement KeyValueStore::PrepareWrite(std::string_view store, std::string_view key, ValueType type) {
    CheckAccess(store, key, type);
    Statement write = db_->Prepare(kUpsertSql);
    write.Bind(1, store).Bind(2, key).Bind(3, ValueTypeName(type));
    return write;
}

std::string KeyValueStore::StoredRowProblem(std::string_view store, std::string_view key, ValueType type) {
    Statement row = db_->Prepare(kSelectSql);
    row.Bind(1, store).Bind(2, key);
    return row.Step() ? RowProblem(row, type) : std::string();
}

std::string KeyValueStore::KeepRow(std::string_view store, std::string_view key) {
    const std::string stamp = UtcStamp(std::chrono::system_clock::now());
    std::string kept;
    for (int n = 0; kept.empty() || HasKey(store, kept); ++n) {
        kept = std::string(key).append(".replaced-").append(stamp);
        if (n > 0) kept.append("-").append(std::to_string(n));
    }
    Statement copy = db_->Prepare(kCopyRowSql);
    copy.Bind(1, store).Bind(2, key).Bind(3, std::string_view(kept));
    copy.Step();
    return kept;
}

// In the browser the save file lives in memory until the page copies it to IndexedDB: tell the
// page after every write (app/web/pre.js), so that a reload or a closed tab keeps it.
static void SaveFileWritten() {
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.veskSaveWritten) Module.veskSaveWritten(); });
#endif
}

void KeyValueStore::RunWrite(Statement& write, std::string_view store, std::string_view key, ValueType type) {
    try {
        const std::string problem = StoredRowProblem(store, key, type);
        if (problem.empty()) {
            write.Step();
            SaveFileWritten();
            return;
        }
        // The old row's copy and the new value are stored together or not at all.
        Transaction transaction(*db_);
        const std::string kept = KeepRow(store, key);
        write.Step();
        transaction.Commit();
        SaveFileWritten();
        reported_.erase(std::string(store).append(1, '\0').append(key));
        Log::Error(Describe(store, key) + " " + problem + "; kept that row as key \"" + kept + "\" and stored the new " +
                   std::string(ValueTypeName(type)) + " value");
    } catch (const DatabaseError& e) {
        throw DatabaseError("cannot write key \"" + std::string(key) + "\" in store \"" + std::string(store) + "\": " +
                                e.what(),
                            e.Code());
    }
}

void KeyValueStore::SetInt(std::string_view store, std::string_view key, int value) {
    Statement write = PrepareWrite(store, key, ValueType::Int);
    write.Bind(4, value);
    RunWrite(write, store, key, ValueType::Int);
}

void KeyValueStore::SetFloat(std::string_view store, std::string_view key, float value) {
    Statement write = PrepareWrite(store, key, ValueType::Float);
    if (std::isnan(value)) throw Error("cannot store NaN at " + Describe(store, key));
    write.Bind(4, static_cast<double>(value));
    RunWrite(write, store, key, ValueType::Float);
}

void KeyValueStore::SetBool(std::string_view store, std::string_view key, bool value) {
    Statement write = PrepareWrite(store, key, ValueType::Bool);
    write.Bind(4, value ? 1 : 0);
    RunWrite(write, store, key, ValueType::Bool);
}

void KeyValueStore::SetString(std::string_view store, std::string_view key, std::string_view value) {
    Statement write = PrepareWrite(store, key, ValueType::String);
    write.Bind(4, value);
    RunWrite(write, store, key, ValueType::String);
}

bool KeyValueStore::HasKey(std::string_view store, std::string_view key) {
    CheckStore(store);
    Statement row = db_->Prepare(kHasSql);
    row.Bind(1, store).Bind(2, key);
    return row.Step();
}

bool KeyValueStore::DeleteKey(std::string_view store, std::string_view key) {
    CheckStore(store);
    Statement erase = db_->Prepare(kDeleteSql);
    erase.Bind(1, store).Bind(2, key);
    try {
        erase.Step();
    } catch (const DatabaseError& e) {
        throw DatabaseError("cannot delete key \"" + std::string(key) + "\" in store \"" + std::string(store) +
                                "\": " + e.what(),
                            e.Code());
    }
    const bool erased = db_->Changes() > 0;
    if (erased) SaveFileWritten();
    return erased;
}

fs::path DefaultSaveDirectory() {
    constexpr std::string_view kGameFolder = "vesk-ride";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        // Relative values are invalid by the XDG base-directory rules and are to be ignored.
        if (const fs::path base(xdg); base.is_absolute()) return base / kGameFolder;
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / kGameFolder;
    throw Error("no save directory: neither XDG_DATA_HOME nor HOME is set");
}

fs::path CorruptFileAsidePath(const fs::path& file, std::chrono::system_clock::time_point now) {
    const fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp(now));
    fs::path candidate = base;
    for (int n = 1; NameTaken(candidate); ++n) candidate = WithSuffix(base, std::string("-").append(std::to_string(n)));
    return candidate;
}

} // namespace vesk
