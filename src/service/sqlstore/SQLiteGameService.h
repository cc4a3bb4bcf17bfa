// SQLiteGameService: the game service over one SQLite file holding every player of the device.
#pragma once

#include <filesystem>
#include <string>

#include "service/rules/RulesGameService.h"
#include "service/sqlstore/SqlPlayerStore.h"

namespace vantorra::service {

// The stored setting that trades durability for speed: "NORMAL" may lose the last few commits on
// a power cut (never the file itself); anything else keeps every answered call ("FULL").
inline constexpr const char* kSqliteSynchronousSettingKey = "SERVICE_SQLITE_SYNCHRONOUS";
SqliteOptions SqliteOptionsFromSettings();

class SQLiteGameService : public RulesGameService {
public:
    static constexpr const char* kDefaultDbPath = "./QelmarDb.sqlite3";

    // Opens (and when needed creates) the file at once; see ResolveDbPath for where it lives.
    explicit SQLiteGameService(const std::string& dbPath = kDefaultDbPath, SqliteOptions options = {});

    const std::filesystem::path& DbPath() const { return store_.Connection().Path(); }
    SqlPlayerStore& SqlStore() { return store_; }

    PlayerStore& Store() override { return store_; }

private:
    SqlPlayerStore store_;
};

}  // namespace vantorra::service
