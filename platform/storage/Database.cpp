#include "platform/storage/Database.h"

#include <sqlite3.h>

#include <utility>

namespace vesk {

namespace {
// How long a write waits for another connection (an external reader's checkpoint) to let go.
constexpr int kBusyTimeoutMs = 1000;

constexpr std::string_view kBeginSql = "BEGIN IMMEDIATE";
constexpr std::string_view kCommitSql = "COMMIT";
constexpr std::string_view kRollbackSql = "ROLLBACK";
} // namespace

bool DatabaseError::IsCorruption() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = "cannot open database " + path_.string() + ": " +
                                    (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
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

DatabaseError Database::LastError(std::string_view what) const {
    return DatabaseError(path_.string() + ": " + std::string(what) + " failed: " + sqlite3_errmsg(db_),
                         sqlite3_extended_errcode(db_));
}

Transaction::Transaction(Database& db) : db_(db) { db_.Prepare(kBeginSql).Step(); }

Transaction::~Transaction() {
    if (!open_) return;
    // Only reached while unwinding or after a failed commit; there is nobody left to tell of a
    // rollback failure, and SQLite rolls back by itself when the connection closes.
    try {
        db_.Prepare(kRollbackSql).Step();
    } catch (const Error&) {
    }
}

void Transaction::Commit() {
    db_.Prepare(kCommitSql).Step();
    open_ = false;
}

} // namespace vesk
