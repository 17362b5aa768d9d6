#include "platform/storage/Database.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/storage/SqliteBlockCache.h"

namespace vesk {

namespace {
// How long a write waits for another connection (an external reader's checkpoint) to let go.
constexpr int kBusyTimeoutMs = 1000;

constexpr std::string_view kBeginSql = "BEGIN IMMEDIATE";
constexpr std::string_view kCommitSql = "COMMIT";
constexpr std::string_view kRollbackSql = "ROLLBACK";
constexpr std::string_view kSavepointSql = "SAVEPOINT nested";
constexpr std::string_view kReleaseSql = "RELEASE nested";
constexpr std::string_view kRollbackToSql = "ROLLBACK TO nested";

bool Writable(const std::filesystem::path& path) {
    // AT_EACCESS with the effective ids, so a privileged process sees what it may really do.
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The largest write SQLite makes at once: one page of the largest size, with its log-frame header.
constexpr std::uintmax_t kLargestWrite = 65536 + 24;

constexpr std::string_view kFileSizeLimit = "the file-size limit was reached";
constexpr std::string_view kDiskFull = "the disk is full";

// Why a write failed when SQLite kept no errno for it: a file of the database at the process's
// file-size limit, or a disk without room for one more write; empty when neither shows.
std::string WriteFailureCause(const std::filesystem::path& file) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        for (const char* suffix : {"", "-wal", "-journal"}) {
            std::error_code ec;
            const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(file).concat(suffix), ec);
            if (!ec && size + kLargestWrite > limit.rlim_cur) return std::string(kFileSizeLimit);
        }
    }
    struct statvfs fs {};
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (statvfs(folder.c_str(), &fs) == 0 && static_cast<std::uintmax_t>(fs.f_bavail) * fs.f_frsize < kLargestWrite)
        return std::string(kDiskFull);
    return {};
}

// The cause of a failure that lies in the machine (disk, permissions, limits) rather than in the
// SQL; empty for any other failure. `systemErrno` is the errno of the last failed file operation,
// read only for file failures: after any other failure it may be stale.
std::string MachineCause(const std::filesystem::path& file, int code, int systemErrno) {
    const bool denied = systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM;
    switch (code & 0xff) {
    case SQLITE_FULL:
        // SQLite reports any short write as a full disk; the limit is told apart by its errno or size.
        return std::string(systemErrno == EFBIG || WriteFailureCause(file) == kFileSizeLimit ? kFileSizeLimit : kDiskFull);
    case SQLITE_READONLY: return ReadOnlyCause(file);
    case SQLITE_IOERR:
        if (systemErrno == EFBIG) return std::string(kFileSizeLimit);
        if (systemErrno == ENOSPC || systemErrno == EDQUOT) return std::string(kDiskFull);
        if (denied) return ReadOnlyCause(file);
        if (std::string cause = WriteFailureCause(file); !cause.empty()) return cause;
        return std::string("the disk failed to read or write it") +
               (systemErrno ? std::string(" (") + std::strerror(systemErrno) + ")" : "");
    case SQLITE_CANTOPEN:
        if (denied) return ReadOnlyCause(file);
        return std::string("it cannot be opened") +
               (systemErrno ? std::string(" (") + std::strerror(systemErrno) + ")" : "");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program is using it";
    case SQLITE_NOMEM: return "out of memory";
    default: return {};
    }
}
} // namespace

std::string MachineReadOnlyCause(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    struct statvfs fs {};
    if (statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) return "the file system is read-only";
    if (!Writable(folder)) return "the folder " + folder.string() + " is read-only";
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !Writable(file)) return "the file is read-only";
    return {};
}

std::string ReadOnlyCause(const std::filesystem::path& file) {
    std::string cause = MachineReadOnlyCause(file);
    return cause.empty() ? "it is read-only" : cause;
}

bool DatabaseError::IsCorruption() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool DatabaseError::IsMachineFault() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_READONLY ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_NOMEM || primary == SQLITE_BUSY ||
           primary == SQLITE_LOCKED || primary == SQLITE_PERM;
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), inUse_(std::exchange(other.inUse_, nullptr)) {}

Statement::~Statement() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
}

void Statement::Fail(std::string_view what) const { throw db_->LastError(what); }

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail("binding a parameter");
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) Fail("binding a parameter");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_STATIC: the caller keeps the text alive, so binding copies nothing.
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
        Fail("binding a parameter");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail("binding a parameter");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(std::string("running \"") + sqlite3_sql(stmt_) + "\"");
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }

SqlType Statement::ColumnType(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return SqlType::Integer;
    case SQLITE_FLOAT: return SqlType::Real;
    case SQLITE_TEXT: return SqlType::Text;
    case SQLITE_BLOB: return SqlType::Blob;
    default: return SqlType::Null;
    }
}

std::int64_t Statement::ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string_view Statement::ColumnText(int column) const {
    // The text pointer first, then its length: that order is what SQLite documents as stable.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int bytes = sqlite3_column_bytes(stmt_, column);
    return text ? std::string_view(text, static_cast<size_t>(bytes)) : std::string_view();
}

Database::Database(const std::filesystem::path& file) : path_(file) {
    // Before SQLite's first use; when something else used it first, it keeps its own allocator.
    static const bool cached = SqliteBlockCache::InstallForSqlite();
    (void)cached;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string cause = MachineCause(path_, rc, db_ ? sqlite3_system_errno(db_) : 0);
        const std::string message = "cannot open database " + path_.string() + ": " +
                                    (!cause.empty() ? cause : db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DatabaseError(message, rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

Database::~Database() {
    for (auto& [sql, cached] : statements_) {
        VESK_ASSERT(!cached.inUse);
        sqlite3_finalize(cached.stmt);
    }
    sqlite3_close_v2(db_);
}

void Database::Exec(std::string_view sql) {
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw LastError("running \"" + text + "\"");
}

Statement Database::Prepare(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &stmt, nullptr);
        if (rc != SQLITE_OK) throw LastError("preparing \"" + std::string(sql) + "\"");
        it = statements_.emplace(std::string(sql), CachedStatement{stmt, false}).first;
    }
    CachedStatement& cached = it->second;
    if (cached.inUse) throw Error("statement already in use on " + path_.string() + ": \"" + std::string(sql) + "\"");
    cached.inUse = true;
    return Statement(*this, cached.stmt, cached.inUse);
}

std::int64_t Database::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Database::Changes() const { return sqlite3_changes(db_); }

bool Database::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

DatabaseError Database::LastError(std::string_view what) const {
    const int code = sqlite3_extended_errcode(db_);
    // A full disk or a read-only folder is told as such; the SQL that met it says nothing to the user.
    if (const std::string cause = MachineCause(path_, code, sqlite3_system_errno(db_)); !cause.empty())
        return DatabaseError(path_.string() + ": " + cause, code);
    return DatabaseError(path_.string() + ": " + std::string(what) + " failed: " + sqlite3_errmsg(db_), code);
}

Transaction::Transaction(Database& db) : db_(db), nested_(db.InTransaction()) {
    db_.Prepare(nested_ ? kSavepointSql : kBeginSql).Step();
}

Transaction::~Transaction() {
    if (!open_) return;
    // Only reached while unwinding or after a failed commit; there is nobody left to tell of a
    // rollback failure, and SQLite rolls back by itself when the connection closes. A failure
    // such as a full disk may already have rolled the whole transaction back.
    try {
        if (!db_.InTransaction()) return;
        if (nested_) {
            db_.Prepare(kRollbackToSql).Step();
            db_.Prepare(kReleaseSql).Step();
        } else {
            db_.Prepare(kRollbackSql).Step();
        }
    } catch (const Error&) {
    }
}

void Transaction::Commit() {
    if (!db_.InTransaction())
        throw DatabaseError(db_.Path().string() + ": the transaction was rolled back by an earlier failure",
                            SQLITE_ABORT_ROLLBACK);
    db_.Prepare(nested_ ? kReleaseSql : kCommitSql).Step();
    open_ = false;
}

} // namespace vesk
