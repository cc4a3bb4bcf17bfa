// The SQLite layer: binding, buffered rows, transactions and rollback, the fault hook, bad files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "service/sqlite/SqliteConnection.h"

namespace vantorra::service {
namespace {

// Runs the cases against real files in a directory of their own, so nothing one case writes is
// seen by another. SetUp makes the directory and picks a path but opens nothing: constructing a
// SqliteConnection on that path creates the file, and the test body then creates the `item` table
// that Count reads. Failures are judged by what they leave: a case provokes a SqliteError, then
// looks at the rows, the transaction state or the file's bytes. The connections are locals of the
// test body, so they are closed before TearDown removes the directory.
class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-sqlite-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a directory left by a run that ended before
        // TearDown is cleared; its old `item` table would make CREATE TABLE fail.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        path_ = directory_ / "test.sqlite3";
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    int64_t Count(SqliteConnection& db) {
        // COUNT(*) yields one row even for an empty table, so the optional can be dereferenced.
        // The `item` table must exist.
        return std::get<int64_t>(*db.ExecuteScalar("SELECT COUNT(*) FROM item"));
    }

    std::filesystem::path directory_;
    std::filesystem::path path_;
};

TEST_F(SqliteTest, ValuesTravelAsBoundParametersAndComeBackTyped) {
    SqliteConnection db(path_);
    db.ExecuteNonQuery("CREATE TABLE item (id TEXT NOT NULL PRIMARY KEY, amount INTEGER NOT NULL, "
                       "rate REAL NOT NULL)");
    // A text that would end the statement if it were pasted into it.
    const std::string hostile = "x'); DROP TABLE item; --";
    // 1 << 40 is 1099511627776, beyond 32 bits, so passing it through an int anywhere would show.
    // 0.5 is exact in binary.
    db.ExecuteNonQuery("INSERT INTO item (id, amount, rate) VALUES (@id, @amount, @rate)",
                       {{"@id", hostile}, {"@amount", int64_t{1} << 40}, {"@rate", 0.5}});
    DbRowsReader reader = db.ExecuteReader("SELECT * FROM item WHERE id=@id", {{"@id", hostile}});
    EXPECT_EQ(reader.FieldCount(), 3);
    // An ASSERT, because the getters below need a current row.
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.GetText(0), hostile);
    EXPECT_EQ(reader.GetInt64(1), int64_t{1} << 40);
    EXPECT_DOUBLE_EQ(reader.GetDouble(2), 0.5);
    EXPECT_FALSE(reader.Read());
    EXPECT_EQ(reader.GetText(5), "") << "a missing column reads as empty";
    // No row matches, so the optional is empty, unlike the aggregate in Count.
    EXPECT_FALSE(db.ExecuteScalar("SELECT id FROM item WHERE id='none'").has_value());
}

TEST_F(SqliteTest, WrongParametersAreRefusedNotSilentlyNull) {
    SqliteConnection db(path_);
    db.ExecuteNonQuery("CREATE TABLE item (id TEXT NOT NULL PRIMARY KEY)");
    // Here @id gets no value; in the next call the name given is not in the statement. Neither may
    // leave a row, which the final count of 1 confirms.
    EXPECT_THROW(db.ExecuteNonQuery("INSERT INTO item (id) VALUES (@id)"), SqliteError);
    EXPECT_THROW(db.ExecuteNonQuery("INSERT INTO item (id) VALUES (@id)", {{"@other", "a"}}),
                 SqliteError);
    // The cached statement is still usable after a failure.
    db.ExecuteNonQuery("INSERT INTO item (id) VALUES (@id)", {{"@id", "a"}});
    EXPECT_EQ(Count(db), 1);
}

TEST_F(SqliteTest, TransactionRollsBackEverythingOnAFault) {
    SqliteConnection db(path_);
    db.ExecuteNonQuery("CREATE TABLE item (id TEXT NOT NULL PRIMARY KEY)");
    auto insertThree = [&] {
        db.Transaction([&] {
            for (const char* id : {"a", "b", "c"}) {
                db.ExecuteNonQuery("INSERT INTO item (id) VALUES (@id)", {{"@id", id}});
            }
        });
    };
    // BEGIN, three inserts, COMMIT: a fault at any of the five leaves nothing behind.
    for (int position = 1; position <= 5; ++position) {
        // The position counts from this call. With 3, BEGIN and "a" succeed and "b" fails, so a
        // count of 0 means that "a" was rolled back. The fault fires once, or Count would throw as
        // well.
        db.InjectFaultAt(position);
        EXPECT_THROW(insertThree(), SqliteError) << "fault at statement " << position;
        EXPECT_EQ(Count(db), 0) << "fault at statement " << position;
        // SQLite does not nest BEGIN, so a transaction left open would break the next round.
        EXPECT_FALSE(db.InTransaction());
    }
    // The same three ids go in without a primary key clash, which also shows that the earlier
    // rounds left nothing.
    insertThree();
    EXPECT_EQ(Count(db), 3);
    EXPECT_EQ(std::get<std::string>(*db.ExecuteScalar("PRAGMA integrity_check")), "ok");
}

TEST_F(SqliteTest, CommittedDataSurvivesReopening) {
    {
        // The inner scope closes this connection before the second opens, so the row can only come
        // from the file.
        SqliteConnection db(path_);
        db.ExecuteNonQuery("CREATE TABLE item (id TEXT NOT NULL PRIMARY KEY)");
        db.Transaction([&] { db.ExecuteNonQuery("INSERT INTO item (id) VALUES ('kept')"); });
    }
    SqliteConnection db(path_);
    EXPECT_EQ(Count(db), 1);
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode; 0600 is read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A damaged save is refused with its path and left exactly as it was: never taken for a new,
// empty database and written over.
TEST_F(SqliteTest, AFileThatIsNotADatabaseIsRefusedWithItsPathAndKept) {
    std::string header;
    {
        // Closed at the end of the scope, so the header is in the file before it is read back.
        SqliteConnection db(directory_ / "whole.sqlite3");
        db.ExecuteNonQuery("CREATE TABLE item (id TEXT NOT NULL PRIMARY KEY)");
    }
    std::ifstream whole(directory_ / "whole.sqlite3", std::ios::binary);
    // One byte short of SQLite's 100-byte file header.
    header.resize(99);
    whole.read(header.data(), 99);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The text is over 200 bytes, so it is refused for its content; the other three are shorter
    // than a header and are refused for their length.
    const Case cases[] = {
        {"text",
         "this is not a database, just text that is long enough to matter" + std::string(200, 'x'),
         "not a database"},
        {"empty", "", "holds 0 bytes"},
        {"one byte", "S", "holds 1 bytes"},
        {"a header cut short", header, "holds 99 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path_);
        // The stream is a temporary, closed at the end of the statement, so the bytes are on file
        // before the connection opens.
        std::ofstream(path_, std::ios::binary) << c.bytes;
        try {
            SqliteConnection db(path_);
            ADD_FAILURE() << "opened a damaged file";
        } catch (const SqliteError& error) {
            EXPECT_NE(std::string(error.what()).find(path_.string()), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
        std::ifstream kept(path_, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.bytes)
            << "the file is untouched";
    }
    std::filesystem::remove(path_);
    std::filesystem::create_directory(path_);
    // The braces matter: with parentheses the statement would declare a variable named path_.
    EXPECT_THROW(SqliteConnection{path_}, SqliteError) << "a folder where the file should be";
}

}  // namespace
}  // namespace vantorra::service
