// RulesGameService: every backend operation of the game service, written once over a PlayerStore.
// The SQL and document backends derive from it and bring their store; the few places where the
// two backends' rules differ are the RuleVariant below.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "service/BaseGameService.h"
#include "service/rules/Credentials.h"
#include "service/rules/PlayerStore.h"

namespace vantorra::data {
class GameDatabase;
struct Stamina;
}  // namespace vantorra::data

namespace vantorra::service {

struct RuleVariant {
    // A new player holds each currency's start amount times this.
    int startCurrencyFactor = 1;
    // Whether the item id below is never granted.
    bool excludeNeverGrantedItem = false;
    // Character experience of a win shared over the slots that hold a character (true) or over
    // every slot of the selected formation, empty ones included (false).
    bool shareExpOverFilledSlots = false;

    static RuleVariant SqlStore() { return {5, true, false}; }
    static RuleVariant DocumentStore() { return {1, false, true}; }
};

class RulesGameService : public BaseGameService {
public:
    // The one definition the SQL store never grants (an unreleased hero of the content).
    static constexpr const char* kNeverGrantedItemId = "12 VezorEduz SSR";

    const RuleVariant& Variant() const { return variant_; }

    // Where a backend keeps its file: on a phone in the app's data directory ("./x" becomes
    // "<data>/x"); elsewhere the path as it is, relative to the working directory.
    static std::filesystem::path ResolveDbPath(const std::string& dbPath, bool isMobilePlatform,
                                               const std::filesystem::path& dataDirectory);
    static std::filesystem::path ResolveDbPath(const std::string& dbPath);
    // Lets tests and tools pick a cheaper password hash.
    void SetPasswordCost(PasswordCost cost) { credentials_ = Credentials(cost); }

    // The records behind the rules (tools, diagnostics and tests read them directly).
    virtual PlayerStore& Store() = 0;

    // How an amount of a definition would go into the player's stacks: stacks with room are
    // topped up first, then new stacks made. Plans only; nothing is written. False when no
    // definition has that id.
    bool AddItems(const std::string& playerId, const std::string& dataId, int amount,
                  Records<player::PlayerItem>& createItems, Records<player::PlayerItem>& updateItems);

    // The maker's grants (`vantorra play --maker`): currency and items for trying a content pack
    // out, outside every rule (no price; currency up to the largest amount, items up to
    // kMakerMaxItemGrant at a time, as each unstackable one is a record). Nothing a player
    // reaches calls them. "" when granted, else why not.
    static constexpr int kMakerMaxItemGrant = 1000;
    std::string MakerGrantCurrency(const std::string& playerId, const std::string& currencyId,
                                   int64_t amount);
    std::string MakerGrantItem(const std::string& playerId, const std::string& dataId, int amount);

protected:
    explicit RulesGameService(RuleVariant variant) : variant_(variant) {}

    void DoRegister(const std::string& username, const std::string& password,
                    ResultCallback<PlayerResult> onFinish) override;
    void DoLogin(const std::string& username, const std::string& password,
                 ResultCallback<PlayerResult> onFinish) override;
    void DoRegisterOrLogin(const std::string& username, const std::string& password,
                           ResultCallback<PlayerResult> onFinish) override;
    void DoGuestLogin(const std::string& deviceId, ResultCallback<PlayerResult> onFinish) override;
    void DoValidateLoginToken(const std::string& playerId, const std::string& loginToken,
                              bool refreshToken, ResultCallback<PlayerResult> onFinish) override;
    void DoSetProfileName(const std::string& playerId, const std::string& loginToken,
                          const std::string& profileName,
                          ResultCallback<PlayerResult> onFinish) override;
    void DoLevelUpItem(const std::string& playerId, const std::string& loginToken,
                       const std::string& itemId, const ItemAmounts& materials,
                       ResultCallback<ItemResult> onFinish) override;
    void DoEvolveItem(const std::string& playerId, const std::string& loginToken,
                      const std::string& itemId, const ItemAmounts& materials,
                      ResultCallback<ItemResult> onFinish) override;
    void DoSellItems(const std::string& playerId, const std::string& loginToken,
                     const ItemAmounts& items, ResultCallback<ItemResult> onFinish) override;
    void DoSetItemLock(const std::string& playerId, const std::string& loginToken,
                       const std::string& itemId, bool locked,
                       ResultCallback<ItemResult> onFinish) override;
    void DoStartStage(const std::string& playerId, const std::string& loginToken,
                      const std::string& stageDataId,
                      ResultCallback<StartStageResult> onFinish) override;
    void DoFinishStage(const std::string& playerId, const std::string& loginToken,
                       const std::string& session, uint16_t battleResult, int deadCharacters,
                       ResultCallback<FinishStageResult> onFinish) override;
    void DoFinishRewardVideo(const std::string& playerId, const std::string& loginToken, int amount,
                             ResultCallback<FinishRewardVideoResult> onFinish) override;
    void DoRewardVideo2(const std::string& playerId, const std::string& loginToken,
                        ResultCallback<CurrencyResult> onFinish) override;
    void DoReviveCharacters(const std::string& playerId, const std::string& loginToken,
                            ResultCallback<CurrencyResult> onFinish) override;
    void DoSelectFormation(const std::string& playerId, const std::string& loginToken,
                           const std::string& formationName,
                           ResultCallback<PlayerResult> onFinish) override;
    void DoEquipItem(const std::string& playerId, const std::string& loginToken,
                     const std::string& characterId, const std::string& equipmentId,
                     const std::string& equipPosition, ResultCallback<ItemResult> onFinish) override;
    void DoUnEquipItem(const std::string& playerId, const std::string& loginToken,
                       const std::string& equipmentId, ResultCallback<ItemResult> onFinish) override;
    void DoGetAuthList(const std::string& playerId, const std::string& loginToken,
                       ResultCallback<AuthListResult> onFinish) override;
    void DoGetItemList(const std::string& playerId, const std::string& loginToken,
                       ResultCallback<ItemListResult> onFinish) override;
    void DoGetCurrencyList(const std::string& playerId, const std::string& loginToken,
                           ResultCallback<CurrencyListResult> onFinish) override;
    void DoGetStaminaList(const std::string& playerId, const std::string& loginToken,
                          ResultCallback<StaminaListResult> onFinish) override;
    void DoGetFormationList(const std::string& playerId, const std::string& loginToken,
                            ResultCallback<FormationListResult> onFinish) override;
    void DoGetUnlockItemList(const std::string& playerId, const std::string& loginToken,
                             ResultCallback<UnlockItemListResult> onFinish) override;
    void DoGetClearStageList(const std::string& playerId, const std::string& loginToken,
                             ResultCallback<ClearStageListResult> onFinish) override;
    void DoGetAvailableLootBoxList(ResultCallback<AvailableLootBoxListResult> onFinish) override;
    void DoGetAvailableIapPackageList(
        ResultCallback<AvailableIapPackageListResult> onFinish) override;
    void DoSetFormation(const std::string& playerId, const std::string& loginToken,
                        const std::string& characterId, const std::string& formationName,
                        int position, ResultCallback<FormationListResult> onFinish) override;
    void DoOpenLootBox(const std::string& playerId, const std::string& loginToken,
                       const std::string& lootBoxDataId, int packIndex,
                       ResultCallback<ItemResult> onFinish) override;
    void DoOpenIapPackage_iOS(const std::string& playerId, const std::string& loginToken,
                              const std::string& iapPackageDataId, const std::string& receipt,
                              ResultCallback<ItemResult> onFinish) override;
    void DoOpenIapPackage_Android(const std::string& playerId, const std::string& loginToken,
                                  const std::string& iapPackageDataId, const std::string& data,
                                  const std::string& signature,
                                  ResultCallback<ItemResult> onFinish) override;
    void DoGetHelperList(const std::string& playerId, const std::string& loginToken,
                         ResultCallback<FriendListResult> onFinish) override;
    void DoGetFriendList(const std::string& playerId, const std::string& loginToken,
                         ResultCallback<FriendListResult> onFinish) override;
    void DoGetFriendRequestList(const std::string& playerId, const std::string& loginToken,
                                ResultCallback<FriendListResult> onFinish) override;
    void DoGetSentFriendRequestList(const std::string& playerId, const std::string& loginToken,
                                    ResultCallback<FriendListResult> onFinish) override;
    void DoFriendRequest(const std::string& playerId, const std::string& loginToken,
                         const std::string& targetPlayerId,
                         ResultCallback<GameServiceResult> onFinish) override;
    void DoFriendAccept(const std::string& playerId, const std::string& loginToken,
                        const std::string& targetPlayerId,
                        ResultCallback<GameServiceResult> onFinish) override;
    void DoFriendDecline(const std::string& playerId, const std::string& loginToken,
                         const std::string& targetPlayerId,
                         ResultCallback<GameServiceResult> onFinish) override;
    void DoFriendDelete(const std::string& playerId, const std::string& loginToken,
                        const std::string& targetPlayerId,
                        ResultCallback<GameServiceResult> onFinish) override;
    void DoGetServiceTime(ResultCallback<ServiceTimeResult> onFinish) override;

    // --- record helpers shared by the rules ---
    // The player of that id whose token matches, carrying the token of the call; nullptr else.
    std::shared_ptr<player::Player> GetPlayerByLoginToken(const std::string& playerId,
                                                          const std::string& loginToken);
    std::shared_ptr<player::Player> TryGetPlayer(const std::string& type,
                                                 const std::string& username,
                                                 const std::string& password);
    bool IsPlayerWithUsernameFound(const std::string& type, const std::string& username);
    std::shared_ptr<player::Player> InsertNewPlayer(const std::string& type,
                                                    const std::string& username,
                                                    const std::string& password);
    void SetNewPlayerData(player::Player& player);
    void UpdatePlayerLoginToken(player::Player& player);
    // Writes the player's row; the record holds the plain token, the row its hash.
    void StorePlayer(const player::Player& player);
    std::shared_ptr<player::PlayerCurrency> GetCurrency(const std::string& playerId,
                                                        const std::string& dataId);
    std::shared_ptr<player::PlayerStamina> GetStamina(const std::string& playerId,
                                                      const std::string& dataId);
    void UpdatePlayerStamina(const player::Player& player);
    void UpdatePlayerStamina(const player::Player& player, const data::Stamina& staminaTable);
    bool DecreasePlayerStamina(const player::Player& player, const data::Stamina& staminaTable,
                               int decreaseAmount);
    // The definitions an operation has already unlocked, so that its later grants skip asking.
    using UnlockedDefinitions = std::unordered_set<std::string>;
    // AddItems, then stores what it planned: created items get fresh time-ordered ids and the
    // definition an unlock record. An operation that grants several times passes `unlocked`.
    void GrantItems(const std::string& playerId, const std::string& dataId, int amount,
                    Records<player::PlayerItem>& createItems,
                    Records<player::PlayerItem>& updateItems,
                    UnlockedDefinitions* unlocked = nullptr);
    void HelperUnlockItem(const std::string& playerId, const std::string& dataId);
    void HelperSetFormation(const std::string& playerId, const std::string& characterId,
                            const std::string& formationName, int position);
    std::shared_ptr<player::PlayerClearStage> HelperClearStage(const std::string& playerId,
                                                               const std::string& dataId, int grade);

private:
    template <class T, class Rule>
    void Complete(const ResultCallback<T>& onFinish, Rule rule);
    template <class T>
    static std::shared_ptr<T> Fail(const char* error);

    // What the auth record of that type keeps of its secret.
    std::string HashSecret(const std::string& type, const std::string& password) const;
    std::shared_ptr<PlayerResult> RegisterAccount(const std::string& username, const std::string& password);
    std::shared_ptr<PlayerResult> LoginAccount(const std::string& username, const std::string& password);
    std::shared_ptr<ItemResult> OpenIapPackage(const std::string& playerId,
                                               const std::string& loginToken,
                                               const std::string& iapPackageDataId);
    // The owned items of the request that may be used up, in request order.
    Records<player::PlayerItem> SelectMaterials(const std::string& playerId, const std::string& targetId,
                                                const ItemAmounts& materials);
    std::shared_ptr<FriendListResult> EmptyPlayerList(const std::string& playerId,
                                                      const std::string& loginToken);
    std::shared_ptr<GameServiceResult> NoFriendChange(const std::string& playerId,
                                                      const std::string& loginToken);

    // The other player as a list shows it: a helper as the helper list makes it, a stored
    // player without its login; nullptr for an id that is neither.
    std::shared_ptr<player::Player> OtherPlayer(const std::string& id);

    RuleVariant variant_;
    Credentials credentials_;
    // Whom each player has asked to be friends, in the order asked. The local stores keep no
    // friend relations, so the requests last as long as the service: for the run of the game.
    std::map<std::string, std::vector<std::string>> sentFriendRequests_;
};

// The rule runs inside one store transaction and answers only once that has committed; a store
// fault rolls everything back and is thrown on to the service boundary, which answers it.
template <class T, class Rule>
void RulesGameService::Complete(const ResultCallback<T>& onFinish, Rule rule) {
    std::shared_ptr<T> result;
    Store().RunTransaction([&] { result = rule(); });
    if (onFinish) onFinish(result);
}

template <class T>
std::shared_ptr<T> RulesGameService::Fail(const char* error) {
    auto result = std::make_shared<T>();
    result->error = error;
    return result;
}

// The running game's database; throws (a fault, answered "ERROR_UNKNOW") when none is set.
const data::GameDatabase& RulesDatabase();

// A balance (currency, experience) after a grant: a grant only ever adds (a negative one adds
// nothing), and the sum stops at the largest amount instead of wrapping round to a negative one.
// Every reward of every rule goes through here.
int AddGrant(int balance, int64_t grant);

}  // namespace vantorra::service
