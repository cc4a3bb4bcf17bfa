// Accounts: register, login, guest login, token validation, profile names, and what a new
// player starts with.
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "engine/Guid.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::service {

using player::Player;
using player::PlayerItem;
using Code = GameServiceErrorCode;

// Returns null both for an unknown username and for a wrong password, so callers answer the two
// cases with one error. The auth record is found by type and username and leads to the player
// through its player id.
std::shared_ptr<Player> RulesGameService::TryGetPlayer(const std::string& type,
                                                       const std::string& username,
                                                       const std::string& password) {
    auto auth = Store().FindAuth(type, username);
    if (!auth) return nullptr;
    bool needsRehash = false;
    if (!credentials_.VerifyPassword(auth->Password(), password, needsRehash)) return nullptr;
    // The flag is set only after the plain text matched, so the password hashed here is known to
    // be the right one. Later logins then take one of the hash branches of VerifyPassword.
    if (needsRehash) {
        // An earlier store kept the typed password; keep only its hash from now on.
        auth->SetPassword(HashSecret(type, password));
        Store().UpdateAuthPassword(*auth);
    }
    return Store().FindPlayer(auth->PlayerId());
}

// The type matters only when a hash is made. VerifyPassword recognises the form from the stored
// text alone, so records of either form can exist under one type.
std::string RulesGameService::HashSecret(const std::string& type,
                                         const std::string& password) const {
    // A guest's secret is its device's random identifier; a chosen password gets the slow hash.
    // Guest records hashed the slow way by an earlier version keep that form and still log in.
    return type == AUTH_GUEST ? Credentials::HashGuestSecret(password)
                              : credentials_.HashPassword(password);
}

// The lookup is by type and username together, so a guest's device id and a normal account's name
// do not collide even when the texts are equal.
bool RulesGameService::IsPlayerWithUsernameFound(const std::string& type, const std::string& username) {
    return Store().FindAuth(type, username) != nullptr;
}

// Makes the auth record and the player under one new id. It does not check whether the username is
// taken; callers do that first with IsPlayerWithUsernameFound.
std::shared_ptr<Player> RulesGameService::InsertNewPlayer(const std::string& type,
                                                          const std::string& username,
                                                          const std::string& password) {
    const std::string playerId = engine::NewGuid();
    player::PlayerAuth auth;
    auth.SetPlayerId(playerId);
    auth.SetType(type);
    auth.SetUsername(username);
    auth.SetPassword(HashSecret(type, password));
    Store().InsertAuth(auth);

    auto player = std::make_shared<Player>();
    player->SetId(playerId);
    // The id must be set before this call, because the currencies, items and formation slots are
    // all stored under player.Id().
    SetNewPlayerData(*player);
    UpdatePlayerStamina(*player);
    // Only the copy gets the hashed token. The returned player keeps the plain one, which the
    // client must send with later calls and which cannot be recovered from the hash.
    Player row = *player;
    row.SetLoginToken(Credentials::HashToken(player->LoginToken()));
    Store().InsertPlayer(row);
    return player;
}

void RulesGameService::SetNewPlayerData(Player& player) {
    const data::GameDatabase& database = RulesDatabase();
    const std::string& playerId = player.Id();
    player.SetLoginToken(engine::NewGuid());
    player.SetExp(0);
    // No formation authored: the player starts without one rather than the game failing.
    player.SetSelectedFormation(database.stageFormations.empty() ? std::string()
                                                                 : database.stageFormations.front().id);

    // Every currency of the game, the soft and hard one first.
    for (const auto& [id, currency] : database.Currencies()) {
        if (currency == nullptr) continue;
        auto record = GetCurrency(playerId, currency->id);
        // The factor multiplies the whole sum: a start amount of 100 with nothing purchased
        // becomes 500 under a factor of 5 and stays 100 under a factor of 1.
        record->SetAmount((currency->startAmount + record->PurchasedAmount()) * variant_.startCurrencyFactor);
        Store().UpdateCurrency(*record);
    }

    // The wipe has to come before the grants below, or it would take the new player's own start
    // items with it. sentFriendRequests_ is held by the service rather than the store, so it is
    // cleared separately.
    Store().DeletePlayerProgress(playerId);
    sentFriendRequests_.erase(playerId);

    Records<PlayerItem> createItems, updateItems;
    for (const auto& entry : database.startItems) {
        if (entry.item == nullptr) continue;
        GrantItems(playerId, entry.item->Id(), entry.amount, createItems, updateItems);
    }
    // The index doubles as the formation position, so a skipped entry leaves a gap: if the second
    // of three characters is null, the third still goes to position 2 and position 1 is not
    // filled.
    for (size_t index = 0; index < database.startCharacters.size(); ++index) {
        const data::CharacterItem* character = database.startCharacters[index];
        if (character == nullptr) continue;
        if (!AddItems(playerId, character->Id(), 1, createItems, updateItems)) continue;
        for (const auto& created : createItems) {
            // The id must exist before the insert, and the formation slot below refers to the item
            // by it.
            created->SetId(engine::NewTimeOrderedGuid());
            Store().InsertItem(*created);
            HelperUnlockItem(playerId, character->Id());
            HelperSetFormation(playerId, created->Id(), player.SelectedFormation(), static_cast<int>(index));
        }
        for (const auto& updated : updateItems) Store().UpdateItem(*updated);
    }
    StorePlayer(player);
}

// Both checks come before any write, so a refused registration leaves the store as it was.
std::shared_ptr<PlayerResult> RulesGameService::RegisterAccount(const std::string& username,
                                                         const std::string& password) {
    if (username.empty() || password.empty()) return Fail<PlayerResult>(Code::EMPTY_USERNAME_OR_PASSWORD);
    if (IsPlayerWithUsernameFound(AUTH_NORMAL, username)) return Fail<PlayerResult>(Code::EXISTED_USERNAME);
    auto result = std::make_shared<PlayerResult>();
    result->player = InsertNewPlayer(AUTH_NORMAL, username, password);
    return result;
}

// The token and stamina are touched only after the password has matched, so a failed login does
// not disturb the account's current session.
std::shared_ptr<PlayerResult> RulesGameService::LoginAccount(const std::string& username,
                                                      const std::string& password) {
    if (username.empty() || password.empty()) return Fail<PlayerResult>(Code::EMPTY_USERNAME_OR_PASSWORD);
    auto player = TryGetPlayer(AUTH_NORMAL, username, password);
    if (!player) return Fail<PlayerResult>(Code::INVALID_USERNAME_OR_PASSWORD);
    UpdatePlayerLoginToken(*player);
    UpdatePlayerStamina(*player);
    auto result = std::make_shared<PlayerResult>();
    result->player = player;
    return result;
}

void RulesGameService::DoRegister(const std::string& username, const std::string& password,
                                  ResultCallback<PlayerResult> onFinish) {
    // The lambda captures the arguments by reference, so Complete has to run it before this call
    // returns. The other operations here rely on the same thing.
    Complete(onFinish, [&] { return RegisterAccount(username, password); });
}

void RulesGameService::DoLogin(const std::string& username, const std::string& password,
                               ResultCallback<PlayerResult> onFinish) {
    Complete(onFinish, [&] { return LoginAccount(username, password); });
}

void RulesGameService::DoRegisterOrLogin(const std::string& username, const std::string& password,
                                         ResultCallback<PlayerResult> onFinish) {
    // Lookup and branch share one Complete call, and the inner functions are called directly
    // instead of DoLogin and DoRegister, which would each start another. A taken username with a
    // wrong password ends as a failed login, not as a second account. Empty input gets the same
    // error on either branch.
    Complete(onFinish, [&] {
        return IsPlayerWithUsernameFound(AUTH_NORMAL, username) ? LoginAccount(username, password)
                                                                : RegisterAccount(username, password);
    });
}

// The device id serves as both username and secret. The first call with an id creates the account
// and later calls log in to it.
void RulesGameService::DoGuestLogin(const std::string& deviceId, ResultCallback<PlayerResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<PlayerResult> {
        if (deviceId.empty()) return Fail<PlayerResult>(Code::EMPTY_USERNAME_OR_PASSWORD);
        auto result = std::make_shared<PlayerResult>();
        if (IsPlayerWithUsernameFound(AUTH_GUEST, deviceId)) {
            auto player = TryGetPlayer(AUTH_GUEST, deviceId, deviceId);
            // Reached when the auth record exists but its secret does not match or its player
            // cannot be found; no replacement account is made.
            if (!player) return Fail<PlayerResult>(Code::INVALID_USERNAME_OR_PASSWORD);
            UpdatePlayerLoginToken(*player);
            UpdatePlayerStamina(*player);
            result->player = player;
        } else {
            result->player = InsertNewPlayer(AUTH_GUEST, deviceId, deviceId);
        }
        return result;
    });
}

void RulesGameService::DoValidateLoginToken(const std::string& playerId, const std::string& loginToken,
                                            bool refreshToken, ResultCallback<PlayerResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<PlayerResult> {
        auto player = GetPlayerByLoginToken(playerId, loginToken);
        if (!player) return Fail<PlayerResult>(Code::INVALID_LOGIN_TOKEN);
        // Callers that pass false go on using the token they hold; stamina is brought up to date
        // either way.
        if (refreshToken) UpdatePlayerLoginToken(*player);
        UpdatePlayerStamina(*player);
        auto result = std::make_shared<PlayerResult>();
        result->player = player;
        return result;
    });
}

void RulesGameService::DoSetProfileName(const std::string& playerId, const std::string& loginToken,
                                        const std::string& profileName,
                                        ResultCallback<PlayerResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<PlayerResult> {
        auto player = GetPlayerByLoginToken(playerId, loginToken);
        // The count is not told who is asking, so a player who sends their present name again is
        // answered with EXISTED_PROFILE_NAME.
        const int64_t sameName = Store().CountPlayersWithProfileName(profileName);
        if (!player) return Fail<PlayerResult>(Code::INVALID_LOGIN_TOKEN);
        // A name of nothing but spaces reads as no name: the game would ask for one at every login.
        if (profileName.find_first_not_of(" \t\r\n") == std::string::npos) {
            return Fail<PlayerResult>(Code::EMPTY_PROFILE_NAME);
        }
        if (sameName > 0) return Fail<PlayerResult>(Code::EXISTED_PROFILE_NAME);
        // The name is stored as given: " Bo " passes the blank test and keeps its spaces.
        player->SetProfileName(profileName);
        StorePlayer(*player);
        auto result = std::make_shared<PlayerResult>();
        result->player = player;
        return result;
    });
}

}  // namespace vantorra::service
