// Opening a service and logging a guest in.
#include "support/LoggedInService.h"

#include <unistd.h>

#include <algorithm>

#include "app/routing/ServiceResultRouting.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerTables.h"
#include "service/docstore/DocumentStoreGameService.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace vantorra::support {

// Builds a logged-in game on a throwaway store and takes it down again. Open works in order:
// directory, settings, empty player tables, store, router, guest login and then the four list
// requests, whose answers reach the tables through the router. The current service, the settings
// and the tables are shared by the whole process, so one LoggedInService should be open at a time,
// and Close resets them for the next.
std::filesystem::path FreshDirectory(const std::string& tag) {
    // A parameterised test's name holds a '/', which would nest the directory.
    std::string name = tag;
    std::replace(name.begin(), name.end(), '/', '-');
    auto directory = std::filesystem::temp_directory_path() /
                     ("vantorra-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

service::RulesGameService* OpenStore(engine::World& world, const std::filesystem::path& directory,
                                     Store store, const service::SqliteOptions& sqlite) {
    engine::GameObject* object = world.CreateObject("Service");
    service::RulesGameService* opened = nullptr;
    if (store == Store::Sql) {
        opened = object->AddComponent<service::SQLiteGameService>(
            (directory / "QelmarDb.sqlite3").string(), sqlite);
    } else {
        engine::DocStoreOptions options;
        options.durable = false;  // commits need not reach the disk in a test or a bench
        opened = object->AddComponent<service::DocumentStoreGameService>(
            (directory / "QelmarDb.db").string(), options);
    }
    opened->SetPasswordCost(service::PasswordCost::Minimum());
    return opened;
}

std::string LoggedInService::Open(engine::World& world, const std::string& tag,
                                  const LoggedInOptions& options) {
    directory = FreshDirectory(tag);
    engine::Settings::Open(directory / "settings.json");
    // The tables outlive a service, so records of an earlier one are dropped before the login
    // fills them.
    player::ClearAllPlayerData();
    service = OpenStore(world, directory, options.store, options.sqlite);
    world.DontDestroyOnLoad(service->Owner());
    service::BaseGameService::SetCurrent(service);
    // As the game instance does: the service routes every answer into the tables.
    service->SetResultRouter(&app::ServiceResultRouting::Router());

    // Starts non-empty, so a login that calls neither callback counts as an error; success clears
    // it and failure replaces it.
    std::string error = "the guest login did not answer";
    // The callbacks hold a reference to the local `error`, so they must run before Open returns.
    service->GuestLogin(
        options.deviceId,
        [this, &error](auto result) {
            error.clear();
            player = result->player;
            player::Player::SetCurrentPlayer(player);
            // Stored before the list requests below, which name no player themselves.
            service->SetPrefsLogin(player->Id(), player->LoginToken());
        },
        [&error](const std::string& message) { error = message; });
    // The directory, settings and service stay open on this path, so Close is still needed.
    if (!error.empty()) return error;
    service->GetItemList();
    service->GetFormationList();
    service->GetCurrencyList();
    service->GetStaminaList();
    return "";
}

void LoggedInService::Close() {
    // A different service that has become current since is left in place.
    if (service != nullptr && service::BaseGameService::Current() == service)
        service::BaseGameService::SetCurrent(nullptr);
    service = nullptr;
    player.reset();
    player::ClearAllPlayerData();
    engine::Settings::Close();
    // An empty path means nothing was opened; clearing it afterwards makes a second Close leave
    // the disk alone.
    if (!directory.empty()) std::filesystem::remove_all(directory);
    directory.clear();
}

}  // namespace vantorra::support
