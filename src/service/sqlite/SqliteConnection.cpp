// The SQLite connection: opening, statement cache, binding, stepping, transactions, fault hook.
#include "service/sqlite/SqliteConnection.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace vantorra::service {

namespace {

// Why a file operation failed, in words a player can act on (a folder that may not be written, a
// full disk); empty when there is nothing to add to SQLite's own message. The folder is asked
// directly: SQLite tries several files and the error of its last try need not be the one that
// mattered.
std::string SystemReason(sqlite3* db, int code, const std::filesystem::path& path) {
    // The low byte of an extended SQLite code is its primary code, so every kind of I/O error
    // takes the same branch: SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            break;
        default:
            return {};
    }
    // Both a full disk and an exhausted quota are reported as a full disk. This is asked first
    // because the checks below look only at permissions.
    const int error = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (error == ENOSPC || error == EDQUOT) return "the disk is full";
    // The journal lives beside the file, so the folder must take new files too.
    const std::string folder =
        path.has_parent_path() ? path.parent_path().string() : std::string(".");
    if (::access(folder.c_str(), W_OK) != 0) {
        return "the folder " + folder +
               (errno == EROFS ? " is on a read-only file system" : " may not be written");
    }
    // The file is asked about only if it exists. When the second access call fails it sets errno,
    // which the next line reads, so no other call may come between them.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        return errno == EROFS ? "the file is on a read-only file system"
                              : "the file may not be written";
    }
    return {};
}

std::string WithReason(const std::string& message, const std::string& reason) {
    return reason.empty() ? message : message + " (" + reason + ")";
}

std::string Shorten(std::string_view sql) {
    constexpr size_t kLimit = 120;
    std::string text(sql.substr(0, kLimit));
    if (sql.size() > kLimit) text += "...";
    return text;
}

}  // namespace

// Checks what is at the path, creates the file if there is none, then opens it. A status query
// that fails, for instance on an unreadable folder, counts as no file; creation then fails quietly
// and Open reports the error.
SqliteConnection::SqliteConnection(const std::filesystem::path& path, SqliteOptions options)
    : path_(path), options_(options) {
    std::error_code error;
    const auto status = std::filesystem::status(path_, error);
    if (std::filesystem::exists(status)) {
        const std::string refused = "Cannot open the database " + path_.string() + ": ";
        if (!std::filesystem::is_regular_file(status)) {
            throw SqliteError(SQLITE_CANTOPEN,
                              refused + "there is something other than a file there");
        }
        // SQLite takes a file shorter than its header for a new, empty database and would start
        // a fresh game over it. A save of ours is never that short (its first page is written
        // when the journal mode is set), so such a file was cut short: it is left as it is.
        constexpr std::uintmax_t kHeaderBytes = 100;
        const std::uintmax_t size = std::filesystem::file_size(path_, error);
        if (!error && size < kHeaderBytes) {
            throw SqliteError(SQLITE_NOTADB,
                              refused + "the file holds " + std::to_string(size) +
                                  " bytes, less than a database header (truncated?)");
        }
    } else {
        // Create the file owner-only before SQLite does: it holds every player's login data.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    Open();
    statementsRun_ = 0;
}

void SqliteConnection::Open() {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int opened = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (opened != SQLITE_OK) {
        // Built before the handle is closed, since the message and system error are read from it.
        // SQLite usually returns a handle even when opening fails, and that handle must still be
        // closed; it is null only when memory ran out.
        const std::string reason =
            WithReason(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(opened),
                       SystemReason(db_, opened, path_));
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(opened, "Cannot open the database " + path_.string() + ": " + reason);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    const bool reopening = std::exchange(options_.reopenPerStatement, false);
    try {
        // Reading the journal mode touches the file header, so a file that is not a database is
        // refused here rather than at the first game operation.
        ExecuteScalar("PRAGMA journal_mode=WAL");
        ExecuteNonQuery(options_.synchronous == SqliteSync::Full ? "PRAGMA synchronous=FULL"
                                                                 : "PRAGMA synchronous=NORMAL");
        ExecuteNonQuery("PRAGMA foreign_keys=ON");
        // A pragma takes no bound parameters; the value is our own number.
        ExecuteNonQuery("PRAGMA cache_size=-" + std::to_string(std::max(options_.pageCacheKiB, 0)));
    } catch (const SqliteError& error) {
        options_.reopenPerStatement = reopening;
        Close();
        throw SqliteError(error.Code(), "Cannot use the database " + path_.string() + ": " + error.what());
    }
    options_.reopenPerStatement = reopening;
}

// Statements are finalized first because sqlite3_close refuses to close a connection that still
// has some. Calling it twice does no harm, as the cache is empty and the handle null after the
// first call. Statement pointers obtained earlier are invalid from here on.
void SqliteConnection::Close() {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    statements_.clear();
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

SqliteConnection::~SqliteConnection() { Close(); }

// Always throws. The message is read from the connection, so call it before another SQLite call on
// the same handle replaces the error.
void SqliteConnection::Fail(int code, std::string_view what, std::string_view sql) const {
    throw SqliteError(code, std::string(what) + ": " +
                                WithReason(sqlite3_errmsg(db_), SystemReason(db_, code, path_)) +
                                " [" + Shorten(sql) + "]");
}

// Returns the compiled statement for this exact text, compiling it on first use. The cache keeps
// each distinct text until Close, so pass changing values as parameters instead of writing them
// into the SQL. Only the first statement in the text is compiled; ExecuteScript handles several.
sqlite3_stmt* SqliteConnection::Prepare(std::string_view sql) {
    const auto found = statements_.find(std::string(sql));
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) Fail(code, "Cannot prepare a statement", sql);
    statements_.emplace(std::string(sql), statement);
    return statement;
}

// Requires as many values as the statement has parameters and then finds each by name. The name
// must include its prefix, such as the colon or at sign, because SQLite compares it as written. A
// parameter used twice under one name counts once.
void SqliteConnection::Bind(sqlite3_stmt* statement, std::string_view sql,
                            const SqlParams& params) {
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(params.size())) {
        throw SqliteError(SQLITE_RANGE, "The statement takes " + std::to_string(expected) +
                                            " parameters but was given " +
                                            std::to_string(params.size()) + " [" + Shorten(sql) +
                                            "]");
    }
    for (const auto& param : params) {
        const int index = sqlite3_bind_parameter_index(statement, param.name.c_str());
        if (index == 0) {
            throw SqliteError(SQLITE_RANGE, "The statement has no parameter " + param.name +
                                                " [" + Shorten(sql) + "]");
        }
        int code = SQLITE_OK;
        if (const auto* text = std::get_if<std::string>(&param.value)) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the parameters need not outlive this
            // call.
            code = sqlite3_bind_text(statement, index, text->data(),
                                     static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else if (const auto* integer = std::get_if<int64_t>(&param.value)) {
            code = sqlite3_bind_int64(statement, index, *integer);
        } else if (const auto* real = std::get_if<double>(&param.value)) {
            code = sqlite3_bind_double(statement, index, *real);
        } else {
            code = sqlite3_bind_null(statement, index);
        }
        if (code != SQLITE_OK) Fail(code, "Cannot bind " + param.name, sql);
    }
}

void SqliteConnection::CountStatement(std::string_view sql) {
    if (options_.reopenPerStatement) {
        Close();
        Open();
    }
    ++statementsRun_;
    // A countdown of 3 lets two statements through and makes the third throw before it reaches
    // SQLite. At 0 the hook is idle, so it fires once. BEGIN and COMMIT count as statements too.
    if (faultCountdown_ > 0 && --faultCountdown_ == 0) {
        throw SqliteError(SQLITE_IOERR, "Injected I/O error [" + Shorten(sql) + "]");
    }
}

// Returns only SQLITE_ROW or SQLITE_DONE; any other code becomes an exception, so callers can
// simply loop while there are rows. Resetting first ends the failed run and leaves the error
// message in place for Fail.
int SqliteConnection::Step(sqlite3_stmt* statement, std::string_view sql) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        sqlite3_reset(statement);
        Fail(code, "A statement failed", sql);
    }
    return code;
}

namespace {
// Puts a cached statement back in its reusable state whatever happens while it is in use.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};
}  // namespace

void SqliteConnection::ExecuteNonQuery(std::string_view sql, const SqlParams& params) {
    CountStatement(sql);
    sqlite3_stmt* statement = Prepare(sql);
    StatementReset reset{statement};
    Bind(statement, sql, params);
    // Steps to the end and discards any rows, so a statement that returns some still completes.
    while (Step(statement, sql) == SQLITE_ROW) {
    }
}

// Returns the first column of the first row. No row gives an empty optional, while a NULL cell
// gives an optional that holds null, so callers can tell the two apart.
std::optional<SqlValue> SqliteConnection::ExecuteScalar(std::string_view sql,
                                                        const SqlParams& params) {
    CountStatement(sql);
    sqlite3_stmt* statement = Prepare(sql);
    StatementReset reset{statement};
    Bind(statement, sql, params);
    if (Step(statement, sql) != SQLITE_ROW || sqlite3_column_count(statement) == 0) {
        return std::nullopt;
    }
    std::optional<SqlValue> value;
    switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER: value = static_cast<int64_t>(sqlite3_column_int64(statement, 0)); break;
        case SQLITE_FLOAT: value = sqlite3_column_double(statement, 0); break;
        case SQLITE_NULL: value = nullptr; break;
        default: {
            // Text and blobs both end up here. The text pointer is fetched before the byte count,
            // because the conversion to text can change the length. Using the count keeps bytes
            // after an embedded zero.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            value = std::string(text != nullptr ? text : "",
                                static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
    }
    // Runs the statement to its end. The value was copied first, since the next step invalidates
    // the column's memory.
    while (Step(statement, sql) == SQLITE_ROW) {
    }
    return value;
}

// Copies all rows into memory before returning. The statement is already reset by then, so the
// caller may run other statements, or the same one, while reading the rows. Large results cost
// memory accordingly.
DbRowsReader SqliteConnection::ExecuteReader(std::string_view sql, const SqlParams& params) {
    CountStatement(sql);
    sqlite3_stmt* statement = Prepare(sql);
    StatementReset reset{statement};
    Bind(statement, sql, params);
    // Taken from the statement and not from a row, so an empty result still knows its number of
    // columns.
    const int columns = sqlite3_column_count(statement);
    std::vector<DbRowsReader::Row> rows;
    while (Step(statement, sql) == SQLITE_ROW) {
        DbRowsReader::Row row;
        row.reserve(static_cast<size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, column)));
                    break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(statement, column)); break;
                case SQLITE_NULL: row.emplace_back(nullptr); break;
                default: {
                    const auto* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    row.emplace_back(std::string(
                        text != nullptr ? text : "",
                        static_cast<size_t>(sqlite3_column_bytes(statement, column))));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return DbRowsReader(std::move(rows), columns);
}

// Runs several statements from one text, without parameters and without caching. It counts as a
// single statement for the fault hook. If one fails outside a transaction, those before it stay in
// effect.
void SqliteConnection::ExecuteScript(std::string_view sql) {
    CountStatement(sql);
    char* message = nullptr;
    // sqlite3_exec needs a terminated string, which a string_view does not promise, hence the
    // copy.
    const int code = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const std::string reason = message != nullptr ? message : sqlite3_errstr(code);
        // SQLite allocated the message, so it must be released with sqlite3_free, after its text
        // has been copied.
        sqlite3_free(message);
        throw SqliteError(code, "A script failed: " + reason + " [" + Shorten(sql) + "]");
    }
}

// Runs the work so that it takes effect as a whole or not at all. A nested call joins the outer
// transaction and has no rollback of its own, so an exception from it must be allowed to leave the
// outer work; caught on the way, it would let the partial changes be committed. In reopening mode
// there is no transaction, because closing the connection between statements would end it.
void SqliteConnection::Transaction(const std::function<void()>& work) {
    if (transactionDepth_ > 0 || options_.reopenPerStatement) {
        work();
        return;
    }
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the work. It stands outside the try block: if it fails, nothing has begun
    // and the depth is still 0.
    ExecuteNonQuery("BEGIN IMMEDIATE");
    transactionDepth_ = 1;
    try {
        work();
        ExecuteNonQuery("COMMIT");
        transactionDepth_ = 0;
    } catch (...) {
        transactionDepth_ = 0;
        // A failed COMMIT may already have ended the transaction; rolling back is then a no-op.
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Rows changed by the latest INSERT, UPDATE or DELETE on this connection. A SELECT does not reset
// the number, so read it directly after the statement it is meant for.
int SqliteConnection::Changes() const { return sqlite3_changes(db_); }

}  // namespace vantorra::service
