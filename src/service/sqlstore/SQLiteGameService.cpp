// Opening the SQL store.
#include "service/sqlstore/SQLiteGameService.h"

#include "engine/Settings.h"

namespace vantorra::service {

// Builds the store's connection options from the settings and opens the store with the SQL rule
// variant. Only the exact text "NORMAL" relaxes syncing, and any other value keeps Full.
SqliteOptions SqliteOptionsFromSettings() {
    SqliteOptions options;
    if (engine::Settings::GetString(kSqliteSynchronousSettingKey) == "NORMAL") {
        options.synchronous = SqliteSync::Normal;
    }
    return options;
}

SQLiteGameService::SQLiteGameService(const std::string& dbPath, SqliteOptions options)
    : RulesGameService(RuleVariant::SqlStore()),
      store_(ResolveDbPath(dbPath), options) {}

}  // namespace vantorra::service
