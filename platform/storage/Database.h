#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/Error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vesk {

/// A failed SQLite call; the message names the database file and either the cause in the machine
/// ("the disk is full", "the save folder ... is read-only", "the file-size limit was reached") or,
/// for other failures, what was being done.
class DatabaseError : public Error {
public:
    DatabaseError(const std::string& message, int code) : Error(message), code_(code) {}
    /// The SQLite extended result code.
    int Code() const { return code_; }
    /// True when SQLite found the file not to be a database or its content damaged.
    bool IsCorruption() const;
    /// True when the machine, not the file's content, made the call fail: input/output, a full
    /// disk, a read-only or unopenable file, no memory, or a lock held by another program.
    bool IsMachineFault() const;

private:
    int code_;
};

/// Why `file` cannot be written, in the machine's terms: "the folder D is read-only", "the file is
/// read-only" or "the file system is read-only"; "it is read-only" when none of these shows.
std::string ReadOnlyCause(const std::filesystem::path& file);
/// The machine's reason `file` cannot be written (as ReadOnlyCause), or empty when the file
/// system, the folder and the file all allow writing.
std::string MachineReadOnlyCause(const std::filesystem::path& file);

/// SQLite storage class of a column in the current row.
enum class SqlType { Integer, Real, Text, Blob, Null };

class Database;

/// A prepared statement borrowed from its Database's cache. Ending the handle resets the statement
/// and clears its bindings, so no read stays open. Must not outlive the Database.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    /// Binds parameter `index` (1-based) to an integer.
    Statement& Bind(int index, std::int64_t value);
    /// Binds parameter `index` (1-based) to an integer.
    Statement& Bind(int index, int value) { return Bind(index, std::int64_t{value}); }
    /// Binds parameter `index` (1-based) to a real; NaN binds as NULL (SQLite has no NaN).
    Statement& Bind(int index, double value);
    /// Binds parameter `index` (1-based) to text without copying: `text` must stay alive until this
    /// handle ends or Reset() is called.
    Statement& Bind(int index, std::string_view text);
    /// Binds parameter `index` (1-based) to NUL-terminated text, kept alive as for string_view.
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    /// Temporaries would dangle before Step(); bind a named string instead.
    Statement& Bind(int index, std::string&& text) = delete;
    /// Binds parameter `index` (1-based) to NULL.
    Statement& BindNull(int index);

    /// Runs the statement one step: true when a row is available, false when it has finished.
    /// Throws DatabaseError on failure.
    bool Step();
    /// Rewinds the statement and clears its bindings, ready to be bound and run again.
    void Reset();

    /// Number of columns in the result rows.
    int ColumnCount() const;
    /// Storage class of column `column` (0-based) in the current row.
    SqlType ColumnType(int column) const;
    /// Column `column` (0-based) of the current row as an integer.
    std::int64_t ColumnInt64(int column) const;
    /// Column `column` (0-based) of the current row as a real.
    double ColumnDouble(int column) const;
    /// Column `column` (0-based) of the current row as text; valid until the next Step or Reset.
    std::string_view ColumnText(int column) const;

private:
    friend class Database;
    Statement(Database& db, sqlite3_stmt* stmt, bool& inUse) : db_(&db), stmt_(stmt), inUse_(&inUse) {}
    [[noreturn]] void Fail(std::string_view what) const;

    Database* db_;
    sqlite3_stmt* stmt_;
    bool* inUse_;
};

/// One SQLite connection (main thread only). Opening creates the file when missing. Prepared
/// statements are cached by their SQL text for the life of the connection.
class Database {
public:
    /// Opens or creates the database `file`; throws DatabaseError naming the file when it cannot.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs one or more SQL statements that take no parameters (schema changes, pragmas).
    void Exec(std::string_view sql);
    /// The cached prepared statement for `sql` (prepared on first use). One handle per SQL text at
    /// a time: asking again while a handle is alive throws Error.
    Statement Prepare(std::string_view sql);

    /// Rowid of the last row inserted on this connection.
    std::int64_t LastInsertRowId() const;
    /// Rows changed by the last INSERT, UPDATE or DELETE.
    int Changes() const;
    /// The database file.
    const std::filesystem::path& Path() const { return path_; }
    /// The raw connection, for SQLite features this wrapper does not cover.
    sqlite3* Handle() { return db_; }

    /// Whether a transaction is open on the connection.
    bool InTransaction() const;

    /// Builds the DatabaseError for the connection's last failure while doing `what`.
    DatabaseError LastError(std::string_view what) const;

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, CachedStatement, StringHash, std::equal_to<>> statements_;
};

/// An IMMEDIATE transaction: takes the write lock at once. Rolled back when it ends uncommitted.
/// Begun while another transaction is open on the connection, it is a savepoint inside it: its
/// commit keeps its work for the outer commit, its rollback undoes only its own work.
class Transaction {
public:
    /// Begins the transaction (or savepoint); throws DatabaseError when the write lock cannot be had.
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Commits; throws DatabaseError on failure (also when an earlier failure made SQLite roll the
    /// transaction back by itself), and the transaction is rolled back when it ends.
    void Commit();

private:
    Database& db_;
    bool nested_;
    bool open_ = true;
};

} // namespace vesk
