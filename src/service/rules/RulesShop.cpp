// The shop and the social lists: loot boxes, packages, the helper list and the friend actions.
#include <algorithm>

#include "data/CharacterItem.h"
#include "data/FakePlayer.h"
#include "data/GameDatabase.h"
#include "data/IapPackage.h"
#include "data/LootBox.h"
#include "engine/Random.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::service {

using player::PlayerItem;
using Code = GameServiceErrorCode;

namespace {

// AddItems clears the lists it is given, so each grant fills a pair of its own and this appends
// the pair to the running result. Nothing merges duplicates: a stack topped up by two grants of
// one purchase is listed twice in updateItems.
void Collect(ItemResult& result, const Records<PlayerItem>& created, const Records<PlayerItem>& updated) {
    result.createItems.insert(result.createItems.end(), created.begin(), created.end());
    result.updateItems.insert(result.updateItems.end(), updated.begin(), updated.end());
}

}  // namespace

// Everything that can refuse the purchase comes first: the login, the box, its packs and rewards,
// its currency and the balance. Once the charge has gone through there is no failing return left,
// so the draws, the grants, the guarantee's count and the quest count all follow. Keep any new
// check above the charge, or a player could pay and be refused.
void RulesGameService::DoOpenLootBox(const std::string& playerId, const std::string& loginToken,
                                     const std::string& lootBoxDataId, int packIndex,
                                     ResultCallback<ItemResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<ItemResult> {
        const data::GameDatabase& database = RulesDatabase();
        if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<ItemResult>(Code::INVALID_LOGIN_TOKEN);
        const data::LootBox* lootBox = nullptr;
        if (!database.LootBoxes().TryGet(lootBoxDataId, lootBox) || lootBox == nullptr) {
            return Fail<ItemResult>(Code::INVALID_LOOT_BOX_DATA);
        }
        // GetCurrency inserts a record when the player has none, so a purchase refused further
        // down can still leave new currency records behind.
        auto softCurrency = GetCurrency(playerId, database.softCurrency.id);
        auto hardCurrency = GetCurrency(playerId, database.hardCurrency.id);
        // A box that offers no pack or no reward cannot be sold: nobody pays for nothing.
        if (lootBox->lootboxPacks.empty() || lootBox->lootboxRewards.empty()) {
            return Fail<ItemResult>(Code::INVALID_LOOT_BOX_DATA);
        }
        // An index past the last pack (or below the first) opens the first pack.
        const size_t index = packIndex >= 0 && static_cast<size_t>(packIndex) < lootBox->lootboxPacks.size()
                                 ? static_cast<size_t>(packIndex)
                                 : 0;
        // Index 0 exists even as the fallback, because a box without packs was refused above.
        const data::LootBoxPack& pack = lootBox->lootboxPacks[index];
        auto result = std::make_shared<ItemResult>();
        // Compares before it subtracts, so a refusal leaves the record, the store and the result
        // untouched. A balance equal to the price is enough: 100 against a price of 100 leaves 0,
        // while 99 is refused. On success the record is stored and listed, so the caller sees the
        // new balance.
        auto charge = [&](const std::shared_ptr<player::PlayerCurrency>& currency) {
            if (currency->Amount() < pack.price) return false;
            currency->SetAmount(currency->Amount() - pack.price);
            Store().UpdateCurrency(*currency);
            result->updateCurrencies.push_back(currency);
            return true;
        };
        // A named currency takes precedence: requirementType is read only when requirementCurrency
        // is empty.
        if (lootBox->requirementCurrency.empty()) {
            switch (lootBox->requirementType) {
                case data::LootBoxRequirementType::RequireHardCurrency:
                    if (!charge(hardCurrency)) return Fail<ItemResult>(Code::NOT_ENOUGH_HARD_CURRENCY);
                    break;
                case data::LootBoxRequirementType::RequireSoftCurrency:
                    if (!charge(softCurrency)) return Fail<ItemResult>(Code::NOT_ENOUGH_SOFT_CURRENCY);
                    break;
            }
        } else {
            const std::string& currencyId = lootBox->requirementCurrency;
            // The box is priced in a currency the game no longer has: nobody can pay for it.
            if (database.FindCurrency(currencyId) == nullptr) return Fail<ItemResult>(Code::INVALID_LOOT_BOX_DATA);
            // A box may name the soft or hard currency by its id as well. The record fetched above
            // is then used again, which spares a second look-up; another currency is fetched here,
            // and created if the player has none yet.
            auto price = currencyId == softCurrency->DataId()   ? softCurrency
                         : currencyId == hardCurrency->DataId() ? hardCurrency
                                                                : GetCurrency(playerId, currencyId);
            if (!charge(price)) return Fail<ItemResult>(Code::NotEnoughCurrency(database, currencyId));
        }
        // Both pickers are built once, before the loop, and serve every opening of the pack.
        const auto picker = lootBox->RewardPicker();
        // A box with a guarantee carries the player's misses over from one purchase to the next;
        // one without draws each reward from its weights alone, exactly as it always did.
        std::shared_ptr<player::PlayerLootBoxPity> pity;
        // Once a new record has been made below, pity is set in either case, so this flag is what
        // still tells an update from an insert after the draws.
        bool pityKept = false;
        const auto forced = lootBox->GuaranteedPicker();
        // This one count is handed to every draw of the pack and written back after the last. For
        // a box without a guarantee it starts at 0 on each purchase and is then dropped.
        int drawsWithout = 0;
        if (lootBox->guarantee.Active()) {
            pity = Store().FindLootBoxPity(playerId, lootBox->Id());
            pityKept = pity != nullptr;
            if (!pity) {
                pity = std::make_shared<player::PlayerLootBoxPity>();
                pity->SetPlayerId(playerId);
                pity->SetDataId(lootBox->Id());
            }
            // A damaged count is read as no misses rather than as a forced draw.
            drawsWithout = std::max(pity->DrawsWithout(), 0);
        }
        // Shared by all openings, so a definition that gets new records in several of them is
        // looked up for unlocking once. A set made inside the loop would repeat the look-up for
        // each opening.
        UnlockedDefinitions unlocked;
        for (int opening = 0; opening < pack.openAmount; ++opening) {
            const data::LootBoxReward* reward =
                lootBox->Draw(picker, forced, drawsWithout, engine::Random::Gameplay());
            // An opening that yields no item is passed over and still counts towards openAmount;
            // the price stays as charged.
            if (reward == nullptr || reward->rewardItem.item == nullptr) continue;
            // These must be new for each opening. GrantItems clears what it is passed, so handing
            // it the result's own lists would lose the rewards of the earlier openings.
            Records<PlayerItem> created, updated;
            GrantItems(playerId, reward->rewardItem.item->Id(), reward->Amount(), created, updated,
                       &unlocked);
            Collect(*result, created, updated);
        }
        // Set only for a box with a guarantee. Storing after the loop makes one write per
        // purchase, however many openings the pack has.
        if (pity) {
            pity->SetDrawsWithout(drawsWithout);
            if (pityKept) {
                Store().UpdateLootBoxPity(*pity);
            } else {
                Store().InsertLootBoxPity(*pity);
            }
        }
        // The pack's openAmount is not passed on, so a pack of ten openings counts for the quest
        // just as a pack of one does.
        CountQuests(playerId, data::QuestKind::OpenLootBoxes);
        return result;
    });
}

// The common part of both platforms' entry points, which call it inside their own Complete. It
// grants the soft and hard currency first, then the further currencies, then the items, and
// gathers every changed record in one result.
std::shared_ptr<ItemResult> RulesGameService::OpenIapPackage(const std::string& playerId,
                                                             const std::string& loginToken,
                                                             const std::string& iapPackageDataId) {
    const data::GameDatabase& database = RulesDatabase();
    if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<ItemResult>(Code::INVALID_LOGIN_TOKEN);
    const data::IapPackage* package = nullptr;
    if (!database.IapPackages().TryGet(iapPackageDataId, package) || package == nullptr) {
        return Fail<ItemResult>(Code::INVALID_IAP_PACKAGE_DATA);
    }
    auto result = std::make_shared<ItemResult>();
    auto softCurrency = GetCurrency(playerId, database.softCurrency.id);
    // AddGrant leaves the balance as it is for a grant of 0 or less. The record is stored and
    // listed even then, so the result holds both main currencies for every package opened.
    softCurrency->SetAmount(AddGrant(softCurrency->Amount(), package->rewardSoftCurrency));
    Store().UpdateCurrency(*softCurrency);
    result->updateCurrencies.push_back(softCurrency);
    auto hardCurrency = GetCurrency(playerId, database.hardCurrency.id);
    hardCurrency->SetAmount(AddGrant(hardCurrency->Amount(), package->rewardHardCurrency));
    Store().UpdateCurrency(*hardCurrency);
    result->updateCurrencies.push_back(hardCurrency);
    // This has to follow the two pushes above. GrantCurrencies looks in the list first and adds to
    // a record it finds there, so a package with 50 soft currency and a further 20 of the same
    // takes a balance of 100 to 150 and then 170, in one listed record.
    GrantCurrencies(playerId, package->rewardCurrencies, result->updateCurrencies);
    UnlockedDefinitions unlocked;
    for (const auto& entry : package->rewardItems) {
        if (entry.item == nullptr) continue;
        Records<PlayerItem> created, updated;
        // An amount beyond the stack limit is spread over records. With a limit of 10, an amount
        // of 25 and one stack of 7, the stack is filled to 10 and the remaining 22 become new
        // records of 10, 10 and 2.
        GrantItems(playerId, entry.item->Id(), entry.amount, created, updated, &unlocked);
        Collect(*result, created, updated);
    }
    return result;
}

void RulesGameService::DoOpenIapPackage_iOS(const std::string& playerId, const std::string& loginToken,
                                            const std::string& iapPackageDataId, const std::string&,
                                            ResultCallback<ItemResult> onFinish) {
    Complete(onFinish, [&] { return OpenIapPackage(playerId, loginToken, iapPackageDataId); });
}

void RulesGameService::DoOpenIapPackage_Android(const std::string& playerId,
                                                const std::string& loginToken,
                                                const std::string& iapPackageDataId,
                                                const std::string&, const std::string&,
                                                ResultCallback<ItemResult> onFinish) {
    Complete(onFinish, [&] { return OpenIapPackage(playerId, loginToken, iapPackageDataId); });
}

namespace {

// HelperPlayer builds ids with this prefix and OtherPlayer recognises them by it, so both must go
// on using the same one.
constexpr const char* kHelperIdPrefix = "fake_";

// The null check also protects HelperPlayer, which reads mainCharacter without testing it. Call
// that function only for entries that pass here.
bool IsListedHelper(const data::FakePlayer& fake) {
    return fake.level >= 1 && fake.mainCharacter != nullptr && fake.mainCharacterLevel >= 1;
}

// Makes a new record from the content on each call and stores nothing. The id comes from the
// profile name alone, so two entries with the same name would share an id, and OtherPlayer would
// return the first.
std::shared_ptr<player::Player> HelperPlayer(const data::FakePlayer& fake,
                                             const data::GameDatabase& database) {
    auto helper = std::make_shared<player::Player>();
    helper->SetId(kHelperIdPrefix + fake.profileName);
    helper->SetProfileName(fake.profileName);
    helper->SetExp(fake.GetExp(database));
    helper->SetMainCharacter(fake.mainCharacter->Id());
    helper->SetMainCharacterExp(fake.GetMainCharacterExp());
    return helper;
}

}  // namespace

// Helpers from the content are tried before the store, with the same filter as the helper list, so
// an id taken from that list can be found again here. Null means that neither knows the id.
std::shared_ptr<player::Player> RulesGameService::OtherPlayer(const std::string& id) {
    const data::GameDatabase& database = RulesDatabase();
    for (const auto& fake : database.fakePlayers)
        if (IsListedHelper(fake) && kHelperIdPrefix + fake.profileName == id)
            return HelperPlayer(fake, database);
    auto stored = Store().FindPlayer(id);
    if (!stored) return nullptr;
    // What the player lists show of someone else, and nothing of their login.
    auto shown = std::make_shared<player::Player>();
    // Fields are copied one by one into a new record, so a field added to Player later stays
    // hidden from others until it is copied here too.
    shown->SetId(stored->Id());
    shown->SetProfileName(stored->ProfileName());
    shown->SetExp(stored->Exp());
    shown->SetMainCharacter(stored->MainCharacter());
    shown->SetMainCharacterExp(stored->MainCharacterExp());
    return shown;
}

void RulesGameService::DoGetHelperList(const std::string& playerId, const std::string& loginToken,
                                       ResultCallback<FriendListResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<FriendListResult> {
        const data::GameDatabase& database = RulesDatabase();
        if (!GetPlayerByLoginToken(playerId, loginToken)) {
            return Fail<FriendListResult>(Code::INVALID_LOGIN_TOKEN);
        }
        auto result = std::make_shared<FriendListResult>();
        for (const auto& fake : database.fakePlayers) {
            if (IsListedHelper(fake)) result->list.push_back(HelperPlayer(fake, database));
        }
        return result;
    });
}

std::shared_ptr<FriendListResult> RulesGameService::EmptyPlayerList(const std::string& playerId,
                                                                    const std::string& loginToken) {
    if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<FriendListResult>(Code::INVALID_LOGIN_TOKEN);
    return std::make_shared<FriendListResult>();
}

// An empty error in the result means that the login was accepted; DoFriendRequest relies on this
// before it remembers anything.
std::shared_ptr<GameServiceResult> RulesGameService::NoFriendChange(const std::string& playerId,
                                                                    const std::string& loginToken) {
    if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<GameServiceResult>(Code::INVALID_LOGIN_TOKEN);
    return std::make_shared<GameServiceResult>();
}

// Friends are not stored by the local stores: the lists are empty and the actions change nothing,
// but each still checks who is asking. A request is remembered for the run, so that every screen
// can tell whom the player has asked already (GetSentFriendRequestList).
void RulesGameService::DoGetFriendList(const std::string& playerId, const std::string& loginToken,
                                       ResultCallback<FriendListResult> onFinish) {
    Complete(onFinish, [&] { return EmptyPlayerList(playerId, loginToken); });
}

void RulesGameService::DoGetFriendRequestList(const std::string& playerId, const std::string& loginToken,
                                              ResultCallback<FriendListResult> onFinish) {
    Complete(onFinish, [&] { return EmptyPlayerList(playerId, loginToken); });
}

void RulesGameService::DoGetSentFriendRequestList(const std::string& playerId,
                                                  const std::string& loginToken,
                                                  ResultCallback<FriendListResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<FriendListResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken))
            return Fail<FriendListResult>(Code::INVALID_LOGIN_TOKEN);
        auto result = std::make_shared<FriendListResult>();
        // Uses find because operator[] would add an empty entry for each player who merely looks
        // at the list.
        const auto sent = sentFriendRequests_.find(playerId);
        if (sent == sentFriendRequests_.end()) return result;
        // A helper the content no longer has, or a player no longer stored, has left the list.
        for (const std::string& target : sent->second)
            if (auto shown = OtherPlayer(target)) result->list.push_back(std::move(shown));
        return result;
    });
}

// The caller gets the same plain success whether the target was remembered, already asked, unknown
// or the player themselves; only a failed login gives an error.
void RulesGameService::DoFriendRequest(const std::string& playerId, const std::string& loginToken,
                                       const std::string& targetPlayerId,
                                       ResultCallback<GameServiceResult> onFinish) {
    Complete(onFinish, [&] {
        auto result = NoFriendChange(playerId, loginToken);
        if (!result->error.empty()) return result;
        // Only someone a list can show is remembered: the player, and nobody twice.
        if (targetPlayerId == playerId || !OtherPlayer(targetPlayerId)) return result;
        // The entry is created here on the first request, after the target has passed the checks.
        // New targets go to the end, so the sent list keeps the order of asking.
        auto& sent = sentFriendRequests_[playerId];
        if (std::find(sent.begin(), sent.end(), targetPlayerId) == sent.end())
            sent.push_back(targetPlayerId);
        return result;
    });
}

// The other player's id is ignored, and the requests remembered in sentFriendRequests_ stay as
// they are.
void RulesGameService::DoFriendAccept(const std::string& playerId, const std::string& loginToken,
                                      const std::string&, ResultCallback<GameServiceResult> onFinish) {
    Complete(onFinish, [&] { return NoFriendChange(playerId, loginToken); });
}

void RulesGameService::DoFriendDecline(const std::string& playerId, const std::string& loginToken,
                                       const std::string&, ResultCallback<GameServiceResult> onFinish) {
    Complete(onFinish, [&] { return NoFriendChange(playerId, loginToken); });
}

void RulesGameService::DoFriendDelete(const std::string& playerId, const std::string& loginToken,
                                      const std::string&, ResultCallback<GameServiceResult> onFinish) {
    Complete(onFinish, [&] { return NoFriendChange(playerId, loginToken); });
}

}  // namespace vantorra::service
