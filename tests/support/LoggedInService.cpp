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

std::string LoggedInService::Open(engine::World& world, const std::string& tag,
                                  const LoggedInOptions& options) {
    directory = FreshDirectory(tag);
    engine::Settings::Open(directory / "settings.json");
    player::ClearAllPlayerData();
    engine::GameObject* object = world.CreateObject("Service");
    if (options.store == Store::Sql) {
        service = object->AddComponent<service::SQLiteGameService>(
            (directory / "QelmarDb.sqlite3").string(), options.sqlite);
    } else {
        engine::DocStoreOptions store;
        store.durable = false;  // nothing here needs to outlive a crash
        service = object->AddComponent<service::DocumentStoreGameService>(
            (directory / "QelmarDb.db").string(), store);
    }
    world.DontDestroyOnLoad(object);
    service->SetPasswordCost(service::PasswordCost::Minimum());
    service::BaseGameService::SetCurrent(service);

    using Routing = app::ServiceResultRouting;
    std::string error = "the guest login did not answer";
    service->GuestLogin(
        options.deviceId,
        [this, &error](auto result) {
            error.clear();
            player = result->player;
            player::Player::SetCurrentPlayer(player);
            service->SetPrefsLogin(player->Id(), player->LoginToken());
        },
        [&error](const std::string& message) { error = message; });
    if (!error.empty()) return error;
    service->GetItemList([](auto r) { Routing::OnGameServiceItemListResult(*r); });
    service->GetFormationList([](auto r) { Routing::OnGameServiceFormationListResult(*r); });
    service->GetCurrencyList([](auto r) { Routing::OnGameServiceCurrencyListResult(*r); });
    service->GetStaminaList([](auto r) { Routing::OnGameServiceStaminaListResult(*r); });
    return "";
}

void LoggedInService::Close() {
    if (service != nullptr && service::BaseGameService::Current() == service)
        service::BaseGameService::SetCurrent(nullptr);
    service = nullptr;
    player.reset();
    player::ClearAllPlayerData();
    engine::Settings::Close();
    if (!directory.empty()) std::filesystem::remove_all(directory);
    directory.clear();
}

}  // namespace vantorra::support
