// Opening the SQL store.
#include "service/sqlstore/SQLiteGameService.h"

#include "engine/Device.h"
#include "engine/Settings.h"

namespace vantorra::service {

std::filesystem::path SQLiteGameService::ResolveDbPath(const std::string& dbPath, bool isMobilePlatform,
                                                       const std::filesystem::path& dataDirectory) {
    if (!isMobilePlatform) return dbPath;
    std::string path = dbPath;
    if (path.rfind("./", 0) == 0) path.erase(0, 1);
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    return dataDirectory.string() + path;
}

SqliteOptions SqliteOptionsFromSettings() {
    SqliteOptions options;
    if (engine::Settings::GetString(kSqliteSynchronousSettingKey) == "NORMAL") {
        options.synchronous = SqliteSync::Normal;
    }
    return options;
}

SQLiteGameService::SQLiteGameService(const std::string& dbPath, SqliteOptions options)
    : RulesGameService(RuleVariant::SqlStore()),
      store_(ResolveDbPath(dbPath, engine::Device::IsMobilePlatform(),
                           engine::Device::IsMobilePlatform() ? engine::Device::DataDirectory()
                                                              : std::filesystem::path()),
             options) {}

}  // namespace vantorra::service
