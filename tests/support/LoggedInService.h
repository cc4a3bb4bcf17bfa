// A game service over a fresh store file, with a guest logged in as the game instance logs one
// in: the battle tests, the ads tests and the battle benches all start from this.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "service/sqlite/SqliteConnection.h"

namespace vantorra::engine {
class World;
}
namespace vantorra::player {
class Player;
}
namespace vantorra::service {
class RulesGameService;
}

namespace vantorra::support {

enum class Store { Sql, DocumentStore };

struct LoggedInOptions {
    Store store = Store::Sql;
    service::SqliteOptions sqlite;
    std::string deviceId = "device";
};

// A fresh directory of its own under the temp directory, named after `tag` and the process (so
// that programs running side by side never share one), emptied if it was there.
std::filesystem::path FreshDirectory(const std::string& tag);

// The store `store` over its file in `directory` (QelmarDb.sqlite3 or QelmarDb.db), as the
// object "Service" of `world`, hashing passwords at the cheapest cost. Not yet current, nobody
// logged in.
service::RulesGameService* OpenStore(engine::World& world, const std::filesystem::path& directory,
                                     Store store, const service::SqliteOptions& sqlite = {});

class LoggedInService {
public:
    // Opens the settings file and the store file in FreshDirectory(tag), the service as an object
    // of `world` kept across scene loads and the current one, and logs a guest in: the player is
    // current, the login is stored, and the item, formation, currency and stamina lists are in
    // the player tables. The content must be current before. Answers "" or the login's error.
    std::string Open(engine::World& world, const std::string& tag,
                     const LoggedInOptions& options = {});
    // No current service, empty player tables, the settings closed and the directory removed.
    // The service object is the world's: empty the world before, so the store file is closed.
    void Close();

    service::RulesGameService* service = nullptr;
    std::shared_ptr<player::Player> player;
    std::filesystem::path directory;
};

}  // namespace vantorra::support
