/*
 * Exercises the SQLite wrapper against a real file in a temporary directory: binding and reading
 * values, the life of statement handles, nested transactions and error reports. Scopes matter
 * throughout, because ending a Statement frees its SQL for another Prepare and ending a
 * Transaction without Commit undoes it. Several tests open a second connection to the same file to
 * see what the first one really committed or still locks.
 */
#include "platform/storage/Database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "tests/platform/storage/StorageTestSupport.h"

namespace vesk {
namespace {

class DatabaseTest : public ::testing::Test {
protected:
    // Databases are locals of the test bodies, so their connections close before dir_ is
    // destroyed.
    std::filesystem::path File() const { return dir_.Path() / "test.db"; }

    test::TempDir dir_;
};

TEST_F(DatabaseTest, BindsAndReadsEveryStorageClass) {
    Database db(File());
    db.Exec("CREATE TABLE t(i, r, s, n)");
    // The length is given because the text has a zero byte after the first letter; without it the
    // string would end at "a". The last two of the 15 bytes are one UTF-8 character.
    const std::string text("a\0b 'quoted' \xc3\xa9", 15);
    {
        Statement insert = db.Prepare("INSERT INTO t VALUES(?1, ?2, ?3, ?4)");
        // Parameters count from 1, while the columns read below count from 0. The table's columns
        // have no declared type, so SQLite stores each value in the class it was bound with.
        insert.Bind(1, std::numeric_limits<std::int64_t>::min()).Bind(2, -2.5).Bind(3, std::string_view(text)).BindNull(4);
        EXPECT_FALSE(insert.Step());
    }
    EXPECT_EQ(db.Changes(), 1);
    EXPECT_EQ(db.LastInsertRowId(), 1);

    Statement select = db.Prepare("SELECT i, r, s, n FROM t");
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.ColumnCount(), 4);
    EXPECT_EQ(select.ColumnType(0), SqlType::Integer);
    EXPECT_EQ(select.ColumnType(1), SqlType::Real);
    EXPECT_EQ(select.ColumnType(2), SqlType::Text);
    EXPECT_EQ(select.ColumnType(3), SqlType::Null);
    EXPECT_EQ(select.ColumnInt64(0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(select.ColumnDouble(1), -2.5);
    EXPECT_EQ(select.ColumnText(2), text);
    EXPECT_FALSE(select.Step());
}

TEST_F(DatabaseTest, EndingAHandleResetsTheStatementAndClearsBindings) {
    Database db(File());
    db.Exec("CREATE TABLE t(v); INSERT INTO t VALUES(1), (2)");
    constexpr std::string_view kSql = "SELECT ?1, v FROM t ORDER BY v";
    {
        Statement first = db.Prepare(kSql);
        first.Bind(1, 7);
        ASSERT_TRUE(first.Step());
        // The same SQL cannot be handed out twice while its first handle is alive; after the scope
        // ends, the same call succeeds.
        EXPECT_THROW(db.Prepare(kSql), Error);
    }
    Statement again = db.Prepare(kSql);
    ASSERT_TRUE(again.Step());
    EXPECT_EQ(again.ColumnType(0), SqlType::Null) << "bindings of the previous handle leaked";
    // Without a rewind, the step would have moved on to the second row and read 2.
    EXPECT_EQ(again.ColumnInt64(1), 1) << "the statement was not rewound";

    again.Reset();
    // SQLite refuses to bind to a statement that has been stepped and not reset, so Reset has to
    // come first.
    again.Bind(1, 9);
    ASSERT_TRUE(again.Step());
    EXPECT_EQ(again.ColumnInt64(0), 9);
}

TEST_F(DatabaseTest, AnEndedReadDoesNotHoldTheFileLocked) {
    Database db(File());
    db.Exec("CREATE TABLE t(v); INSERT INTO t VALUES(1), (2)");
    {
        Statement read = db.Prepare("SELECT v FROM t");
        // Only the first of two rows is read, so the handle ends with the query unfinished.
        ASSERT_TRUE(read.Step());
    }
    // In rollback-journal mode an unfinished read keeps a shared lock that blocks this writer.
    Database other(File());
    // With no waiting time, a lock that is still held fails the insert at once instead of delaying
    // it.
    other.Exec("PRAGMA busy_timeout=0");
    EXPECT_NO_THROW(other.Exec("INSERT INTO t VALUES(3)"));
}

TEST_F(DatabaseTest, TransactionCommitsOrRollsBack) {
    Database db(File());
    db.Exec("CREATE TABLE t(v)");
    {
        Transaction tx(db);
        db.Exec("INSERT INTO t VALUES(1)");
    }
    {
        Transaction tx(db);
        db.Exec("INSERT INTO t VALUES(2)");
        tx.Commit();
    }
    // A separate connection sees only committed rows: 1 was rolled back at the end of its scope,
    // so just 2 remains.
    Database reader(File());
    Statement all = reader.Prepare("SELECT group_concat(v) FROM t");
    ASSERT_TRUE(all.Step());
    EXPECT_EQ(all.ColumnText(0), "2");
}

TEST_F(DatabaseTest, ATransactionInsideAnotherIsASavepointOfIt) {
    Database db(File());
    db.Exec("CREATE TABLE t(v)");
    {
        Transaction outer(db);
        db.Exec("INSERT INTO t VALUES(1)");
        {
            Transaction undone(db);
            db.Exec("INSERT INTO t VALUES(2)");
        }
        {
            Transaction kept(db);
            db.Exec("INSERT INTO t VALUES(3)");
            kept.Commit();
        }
        // Undoing the insert of 2 must leave 1 in place, and keeping 3 must not commit it yet;
        // both depend on outer, which yields "1,3".
        EXPECT_TRUE(db.InTransaction()) << "the inner commit ended the outer transaction";
        outer.Commit();
    }
    EXPECT_FALSE(db.InTransaction());
    Database reader(File());
    Statement all = reader.Prepare("SELECT group_concat(v) FROM t");
    ASSERT_TRUE(all.Step());
    EXPECT_EQ(all.ColumnText(0), "1,3");
}

TEST_F(DatabaseTest, FailuresNameTheFileAndCarryTheSqliteCode) {
    Database db(File());
    db.Exec("CREATE TABLE t(v NOT NULL)");
    try {
        Statement insert = db.Prepare("INSERT INTO t VALUES(?1)");
        insert.Bind(1, std::nan(""));
        insert.Step();
        FAIL() << "NaN binds as NULL and must break the NOT NULL constraint";
    } catch (const DatabaseError& e) {
        // This is SQLite's extended code, which tells a NOT NULL failure from other constraint
        // failures; the primary code would not match.
        EXPECT_EQ(e.Code(), SQLITE_CONSTRAINT_NOTNULL);
        EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
    }
    EXPECT_THROW(db.Prepare("SELEKT 1"), DatabaseError);
    EXPECT_THROW(db.Exec("DROP TABLE missing"), DatabaseError);

    try {
        // SQLite can create a missing file but not its directory, so opening fails, and that must
        // not count as corruption.
        Database missing(dir_.Path() / "no-such-dir" / "x.db");
        FAIL() << "opened a file in a missing directory";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(e.IsCorruption());
        EXPECT_NE(std::string(e.what()).find("no-such-dir"), std::string::npos) << e.what();
    }
}

TEST_F(DatabaseTest, GarbageFileIsReportedAsCorruption) {
    test::WriteBytes(File(), std::string(4096, 'x'));
    // Outside the try on purpose: SQLite does not read the header until the first access, so
    // opening succeeds and the query is what fails.
    Database db(File());
    try {
        db.Exec("SELECT * FROM sqlite_schema");
        FAIL() << "read garbage as a database";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.IsCorruption()) << e.what();
    }
}

} // namespace
} // namespace vesk
