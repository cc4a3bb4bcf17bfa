// How every backend operation runs (one transaction, one answer), the list reads and the clock.
#include "service/rules/RulesGameService.h"

#include "data/GameDatabase.h"
#include "data/IapPackage.h"
#include "data/LootBox.h"
#include "engine/Device.h"

namespace vantorra::service {

using Code = GameServiceErrorCode;

namespace {

// The seven list reads share their shape: check the token, then every record of the player.
template <class Result, class Read>
std::shared_ptr<Result> ReadList(bool tokenMatches, Read read) {
    // The read comes in as a callable so that it runs only once the token has been accepted; on a
    // mismatch the result carries the error and its list is left untouched. Result needs an error
    // and a list member, and the list must accept what the read returns.
    auto result = std::make_shared<Result>();
    if (!tokenMatches) {
        result->error = Code::INVALID_LOGIN_TOKEN;
        return result;
    }
    result->list = read();
    return result;
}

}  // namespace

void RulesGameService::DoGetAuthList(const std::string& playerId, const std::string& loginToken,
                                     ResultCallback<AuthListResult> onFinish) {
    Complete(onFinish, [&] {
        // Token check and read sit inside one Complete call, so both belong to the same operation.
        // The check is an argument, so it is finished before ReadList starts.
        return ReadList<AuthListResult>(GetPlayerByLoginToken(playerId, loginToken) != nullptr, [&] {
            // The records are blanked in memory only. No UpdateAuthPassword follows, and adding
            // one here would erase the stored hashes.
            auto auths = Store().ListAuths(playerId);
            // The password hash never leaves the service.
            for (const auto& auth : auths) auth->SetPassword("");
            return auths;
        });
    });
}

void RulesGameService::DoGetItemList(const std::string& playerId, const std::string& loginToken,
                                     ResultCallback<ItemListResult> onFinish) {
    Complete(onFinish, [&] {
        // The id that was checked against the token is the one the items are listed for; keep the
        // two the same, or one player's token would open another's list.
        return ReadList<ItemListResult>(GetPlayerByLoginToken(playerId, loginToken) != nullptr,
                                        [&] { return Store().ListItems(playerId); });
    });
}

void RulesGameService::DoGetCurrencyList(const std::string& playerId, const std::string& loginToken,
                                         ResultCallback<CurrencyListResult> onFinish) {
    Complete(onFinish, [&] {
        return ReadList<CurrencyListResult>(GetPlayerByLoginToken(playerId, loginToken) != nullptr,
                                            [&] { return Store().ListCurrencies(playerId); });
    });
}

// Unlike the logins, this makes no UpdatePlayerStamina call of its own before it lists the
// records.
void RulesGameService::DoGetStaminaList(const std::string& playerId, const std::string& loginToken,
                                        ResultCallback<StaminaListResult> onFinish) {
    Complete(onFinish, [&] {
        return ReadList<StaminaListResult>(GetPlayerByLoginToken(playerId, loginToken) != nullptr,
                                           [&] { return Store().ListStaminas(playerId); });
    });
}

// Lists the player's slots across all formations; ListFormationSlots is the store call for a
// single one.
void RulesGameService::DoGetFormationList(const std::string& playerId, const std::string& loginToken,
                                          ResultCallback<FormationListResult> onFinish) {
    Complete(onFinish, [&] {
        return ReadList<FormationListResult>(GetPlayerByLoginToken(playerId, loginToken) != nullptr,
                                             [&] { return Store().ListFormations(playerId); });
    });
}

void RulesGameService::DoGetUnlockItemList(const std::string& playerId, const std::string& loginToken,
                                           ResultCallback<UnlockItemListResult> onFinish) {
    Complete(onFinish, [&] {
        return ReadList<UnlockItemListResult>(GetPlayerByLoginToken(playerId, loginToken) != nullptr,
                                              [&] { return Store().ListUnlockItems(playerId); });
    });
}

void RulesGameService::DoGetClearStageList(const std::string& playerId, const std::string& loginToken,
                                           ResultCallback<ClearStageListResult> onFinish) {
    Complete(onFinish, [&] {
        return ReadList<ClearStageListResult>(GetPlayerByLoginToken(playerId, loginToken) != nullptr,
                                              [&] { return Store().ListClearStages(playerId); });
    });
}

void RulesGameService::DoGetLootBoxPityList(const std::string& playerId,
                                            const std::string& loginToken,
                                            ResultCallback<LootBoxPityListResult> onFinish) {
    Complete(onFinish, [&] {
        return ReadList<LootBoxPityListResult>(
            GetPlayerByLoginToken(playerId, loginToken) != nullptr,
            [&] { return Store().ListLootBoxPities(playerId); });
    });
}

// Answers from the game data alone, with no player, token or store access, and so does not go
// through Complete. It therefore has to test for an empty callback itself.
void RulesGameService::DoGetAvailableLootBoxList(ResultCallback<AvailableLootBoxListResult> onFinish) {
    auto result = std::make_shared<AvailableLootBoxListResult>();
    result->list = RulesDatabase().LootBoxes().Keys();
    if (onFinish) onFinish(result);
}

void RulesGameService::DoGetAvailableIapPackageList(
    ResultCallback<AvailableIapPackageListResult> onFinish) {
    auto result = std::make_shared<AvailableIapPackageListResult>();
    // Only the package ids are sent; the caller looks up the definitions by them.
    result->list = RulesDatabase().IapPackages().Keys();
    if (onFinish) onFinish(result);
}

// Off mobile the path is returned as given, so a relative one depends on the working directory. On
// mobile it is placed under the data directory: "./QelmarDb.db" with "/data/app" becomes
// "/data/app/QelmarDb.db".
std::filesystem::path RulesGameService::ResolveDbPath(const std::string& dbPath, bool isMobilePlatform,
                                                      const std::filesystem::path& dataDirectory) {
    if (!isMobilePlatform) return dbPath;
    std::string path = dbPath;
    // Only the dot is removed, so the slash stays as the separator. A bare "a.db" gets its slash
    // from the next step.
    if (path.rfind("./", 0) == 0) path.erase(0, 1);
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    // Joined as text on purpose: the path now starts with '/', and the filesystem '/' operator
    // would drop the data directory in front of an absolute path. A path that was absolute to
    // begin with also ends up under the data directory.
    return dataDirectory.string() + path;
}

// DocumentStoreGameService calls this while its store is still being constructed, so it must not
// depend on that store. The data directory is asked for only on mobile.
std::filesystem::path RulesGameService::ResolveDbPath(const std::string& dbPath) {
    const bool mobile = engine::Device::IsMobilePlatform();
    return ResolveDbPath(dbPath, mobile, mobile ? engine::Device::DataDirectory() : std::filesystem::path());
}

void RulesGameService::DoGetServiceTime(ResultCallback<ServiceTimeResult> onFinish) {
    auto result = std::make_shared<ServiceTimeResult>();
    // Ticks are divided down to milliseconds, the unit clients receive. No token is needed, so the
    // time can be asked for before login.
    result->serviceTime = engine::Device::NowTicks() / engine::kTicksPerMillisecond;
    if (onFinish) onFinish(result);
}

}  // namespace vantorra::service
