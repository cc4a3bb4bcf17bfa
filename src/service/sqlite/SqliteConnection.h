// A small RAII layer over SQLite's C API: one long-lived connection, prepared statements cached
// and reused, values always bound as named parameters, and transactions that roll back on any
// exception. The game service's SQL store is written on top of it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "service/sqlite/DbRowsReader.h"

namespace vantorra::service {

// A fault of the store itself (a failing statement, a full disk, a damaged file).
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

// One named parameter; the name includes its prefix, as in the statement ("@playerId").
struct SqlParam {
    std::string name;
    SqlValue value;
    SqlParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    SqlParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    SqlParam(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    SqlParam(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    SqlParam(std::string n, double v) : name(std::move(n)), value(v) {}
};
using SqlParams = std::vector<SqlParam>;

enum class SqliteSync { Full, Normal };

struct SqliteOptions {
    // FULL: an answered call survives a power loss. NORMAL is faster and still never corrupts
    // the file under WAL, but the last commits may be lost on a power cut.
    SqliteSync synchronous = SqliteSync::Full;
    int busyTimeoutMs = 5000;
    // SQLite's own page cache, in KiB. It fills only as pages are read, and at this size it holds
    // the pages of a player with tens of thousands of items, so that a write reads its index pages
    // from memory (SQLite's default is 2 MiB).
    int pageCacheKiB = 64 * 1024;
    // How an earlier store worked: a fresh connection for every statement and no transactions
    // (each statement commits by itself). Kept only so the benchmark can show what that costs.
    bool reopenPerStatement = false;
};

class SqliteConnection {
public:
    // Opens (creating when missing) the database file. Throws SqliteError naming the path when
    // the file cannot be opened or is not a database.
    SqliteConnection(const std::filesystem::path& path, SqliteOptions options = {});
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    void ExecuteNonQuery(std::string_view sql, const SqlParams& params = {});
    // First column of the first row, or nothing.
    std::optional<SqlValue> ExecuteScalar(std::string_view sql, const SqlParams& params = {});
    DbRowsReader ExecuteReader(std::string_view sql, const SqlParams& params = {});
    // Runs several statements without parameters (schema scripts).
    void ExecuteScript(std::string_view sql);

    // Runs `work` inside BEGIN IMMEDIATE ... COMMIT; any exception rolls everything back and is
    // rethrown. Nested calls join the outer transaction.
    void Transaction(const std::function<void()>& work);
    bool InTransaction() const { return transactionDepth_ > 0; }

    // Rows changed by the last statement.
    int Changes() const;

    // Test hook: the statement that is `statementsFromNow` statements away (1 = the next one)
    // fails as an I/O error would; 0 turns the hook off. Counts every statement this connection
    // runs, BEGIN and COMMIT included.
    void InjectFaultAt(int statementsFromNow) { faultCountdown_ = statementsFromNow; }
    // Statements run so far (to size a fault sweep).
    int64_t StatementsRun() const { return statementsRun_; }

    sqlite3* Handle() const { return db_; }

private:
    sqlite3_stmt* Prepare(std::string_view sql);
    void Bind(sqlite3_stmt* statement, std::string_view sql, const SqlParams& params);
    void CountStatement(std::string_view sql);
    void Open();
    void Close();
    [[noreturn]] void Fail(int code, std::string_view what, std::string_view sql) const;
    int Step(sqlite3_stmt* statement, std::string_view sql);

    std::filesystem::path path_;
    SqliteOptions options_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    int transactionDepth_ = 0;
    int faultCountdown_ = 0;
    int64_t statementsRun_ = 0;
};

}  // namespace vantorra::service
