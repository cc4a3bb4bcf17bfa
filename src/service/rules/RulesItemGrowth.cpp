// Item growth and formations: level-up with materials, evolve, sell, equip and unequip, choosing
// and filling formations.
#include <algorithm>
#include <unordered_set>

#include "data/Attribute.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::service {

using player::PlayerItem;
using Code = GameServiceErrorCode;

namespace {

// A request never gives items back: a negative amount uses none.
int Requested(const ItemAmounts& amounts, const std::string& id) {
    // Stays 0 for an id the request does not name. The clamp matters because callers feed this
    // into std::min: a request of -3 against a stack of 10 would otherwise give -3, growing the
    // stack to 13 and lowering the price.
    int amount = 0;
    amounts.TryGet(id, amount);
    return std::max(amount, 0);
}

// Whether stored records hold on to an item, so that it may be neither sold nor used up: a hero
// standing in a formation slot, equipment worn by one of the player's items, or an item wearing
// some. Either going would leave a slot or a piece naming an item that no longer exists. Read from
// the store, never from the caller's tables: a caller that has not loaded its formations would
// otherwise lose the hero. Each check reads only what concerns the item, whatever the bag's size.
class ItemsInUse {
public:
    // Loads the player's formation slots once, so that checking many items of one request costs a
    // single formation read. Empty slots are skipped; their blank id must not enter the set.
    ItemsInUse(PlayerStore& store, const std::string& playerId) : store_(store), playerId_(playerId) {
        for (const auto& slot : store.ListFormations(playerId)) {
            if (!slot->ItemId().empty()) inFormation_.insert(slot->ItemId());
        }
    }

    // Tests run from cheap to dear: the set in memory, then the item's own wearer, then a query
    // for what it wears. Wearing is read from the store at each call, so the answer reflects rows
    // as they stand at that moment, not changes a rule has made to its records but not yet
    // written.
    bool Holds(const PlayerItem& item) const {
        if (inFormation_.count(item.Id()) != 0) return true;
        if (!item.EquipItemId().empty()) {
            const auto wearer = store_.FindItem(item.EquipItemId());
            // A wearer id that leads to no item, or to another player's item, does not hold the
            // equipment, so a stale id cannot block it for good.
            if (wearer && wearer->PlayerId() == playerId_) return true;
        }
        return !store_.ListItemsWornBy(playerId_, item.Id()).empty();
    }

private:
    PlayerStore& store_;
    // Held by reference, like the store: the string passed in must outlive this object. The rules
    // build it as a local from their own playerId parameter.
    const std::string& playerId_;
    std::unordered_set<std::string> inFormation_;
};

// Compares the shared pointers, not the item ids: two separate records of the same item would both
// be added.
void AddOnce(Records<PlayerItem>& list, const std::shared_ptr<PlayerItem>& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

void AddOnce(std::vector<std::string>& list, const std::string& id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// Where a used-up material goes: gone when nothing is left, else rewritten.
void Settle(const std::shared_ptr<PlayerItem>& material, ItemResult& result) {
    // Expects the amount to be reduced already. A stack of 3 with 3 used lands in the delete list,
    // with 2 used it is rewritten with 1 left. Only the result lists change here; the calling rule
    // writes them to the store afterwards.
    if (material->Amount() < 1) {
        AddOnce(result.deleteItemIds, material->Id());
    } else {
        AddOnce(result.updateItems, material);
    }
}

}  // namespace

// Filters the request down to records the caller may change: owned by the player, not the target,
// and not held by a formation or by equipment. Unfit ids are dropped silently rather than failing
// the request, so callers must work out price and effect from the returned records and not from
// the request. Amounts are not looked at here; callers apply them through Requested.
Records<PlayerItem> RulesGameService::SelectMaterials(const std::string& playerId,
                                                      const std::string& targetId,
                                                      const ItemAmounts& materials) {
    Records<PlayerItem> candidates;
    if (materials.Empty()) return candidates;
    const ItemsInUse inUse(Store(), playerId);
    for (const auto& [id, amount] : materials) {
        // The target named among its own materials would consume itself.
        if (id == targetId) continue;
        auto item = Store().FindItem(id);
        if (!item || item->PlayerId() != playerId) continue;
        if (!inUse.Holds(*item)) candidates.push_back(std::move(item));
    }
    return candidates;
}

// Works on records first and on the store last: materials are reduced in memory while price and
// experience add up, then the balance is checked, then everything is written. That order is needed
// because a returned Fail is not a thrown fault, so Complete would not roll back rows already
// written.
void RulesGameService::DoLevelUpItem(const std::string& playerId, const std::string& loginToken,
                                     const std::string& itemId, const ItemAmounts& materials,
                                     ResultCallback<ItemResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<ItemResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<ItemResult>(Code::INVALID_LOGIN_TOKEN);
        auto target = Store().FindItem(itemId);
        if (!target || target->PlayerId() != playerId) return Fail<ItemResult>(Code::INVALID_PLAYER_ITEM_DATA);
        auto softCurrency = GetCurrency(playerId, RulesDatabase().softCurrency.id);
        // Read once from the target before it gains experience, so every unit used in this request
        // costs the same, even if the gain spans several levels.
        const int64_t levelUpPrice = target->LevelUpPrice();
        auto result = std::make_shared<ItemResult>();
        int64_t price = 0;
        int64_t exp = 0;
        // Each unit used is charged and gives experience. With a level-up price of 50 and 10
        // experience a unit, using 3 of one stack and 1 of another costs 200 and gives 40. Sums
        // are 64-bit so that large stacks do not overflow before the check.
        for (const auto& material : SelectMaterials(playerId, itemId, materials)) {
            const int used = std::min(Requested(materials, material->Id()), material->Amount());
            price += used * levelUpPrice;
            exp += int64_t{used} * material->RewardExp();
            material->SetAmount(material->Amount() - used);
            Settle(material, *result);
        }
        if (softCurrency->Amount() < price) return Fail<ItemResult>(Code::NOT_ENOUGH_SOFT_CURRENCY);
        // The check above keeps the difference from going below zero; the conversion brings the
        // 64-bit result back to the int a currency record holds.
        softCurrency->SetAmount(data::SaturateToInt(softCurrency->Amount() - price));
        Store().UpdateCurrency(*softCurrency);
        // The target joins the rewritten materials so that one loop stores them all. It cannot be
        // in the list already, as SelectMaterials skips it.
        result->updateItems.push_back(target->CreateLevelUpItem(data::SaturateToInt(exp)));
        for (const auto& item : result->updateItems) Store().UpdateItem(*item);
        for (const auto& id : result->deleteItemIds) Store().DeleteItem(id);
        result->updateCurrencies.push_back(softCurrency);
        CountQuests(playerId, data::QuestKind::LevelUpItems);
        return result;
    });
}

// Follows the same order as levelling up: gather in memory, refuse if need be, then write. Unlike
// levelling, the definition fixes how much is needed, and the request only names which stacks may
// supply it.
void RulesGameService::DoEvolveItem(const std::string& playerId, const std::string& loginToken,
                                    const std::string& itemId, const ItemAmounts& materials,
                                    ResultCallback<ItemResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<ItemResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<ItemResult>(Code::INVALID_LOGIN_TOKEN);
        auto target = Store().FindItem(itemId);
        if (!target || target->PlayerId() != playerId) return Fail<ItemResult>(Code::INVALID_PLAYER_ITEM_DATA);
        if (!target->CanEvolve()) return Fail<ItemResult>(Code::CANNOT_EVOLVE);
        auto softCurrency = GetCurrency(playerId, RulesDatabase().softCurrency.id);
        const int price = target->EvolvePrice();
        const auto candidates = SelectMaterials(playerId, itemId, materials);
        auto result = std::make_shared<ItemResult>();
        // A shortage is remembered instead of answered at once, so that a player short of both
        // currency and materials is told about the currency.
        bool enoughMaterials = true;
        for (const auto& [dataId, needed] : target->EvolveMaterials()) {
            int stillNeeded = needed;
            for (const auto& candidate : candidates) {
                // Once a need is met the remaining stacks stay untouched, so offering too much
                // costs nothing extra.
                if (stillNeeded <= 0) break;
                if (candidate->DataId() != dataId) continue;
                // The smallest of what was offered, what the stack holds and what is still needed.
                // For a need of 5, a stack of 3 offered for 2 gives 2, then a stack of 4 offered
                // for 10 gives the remaining 3; both stacks keep 1.
                const int used = std::min({Requested(materials, candidate->Id()), candidate->Amount(), stillNeeded});
                candidate->SetAmount(candidate->Amount() - used);
                stillNeeded -= used;
                Settle(candidate, *result);
            }
            if (stillNeeded > 0) {
                enoughMaterials = false;
                break;
            }
        }
        if (softCurrency->Amount() < price) return Fail<ItemResult>(Code::NOT_ENOUGH_SOFT_CURRENCY);
        if (!enoughMaterials) return Fail<ItemResult>(Code::NOT_ENOUGH_ITEMS);
        softCurrency->SetAmount(softCurrency->Amount() - price);
        Store().UpdateCurrency(*softCurrency);
        result->updateItems.push_back(target->CreateEvolveItem());
        for (const auto& item : result->updateItems) Store().UpdateItem(*item);
        for (const auto& id : result->deleteItemIds) Store().DeleteItem(id);
        result->updateCurrencies.push_back(softCurrency);
        CountQuests(playerId, data::QuestKind::EvolveItems);
        return result;
    });
}

// Sells what it can and skips the rest: ids that are unknown, not the player's or in use bring no
// income and no error. Deletions wait until the loop is over, so a hero and the sword it wears,
// both named in one request, are both kept.
void RulesGameService::DoSellItems(const std::string& playerId, const std::string& loginToken,
                                   const ItemAmounts& items, ResultCallback<ItemResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<ItemResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<ItemResult>(Code::INVALID_LOGIN_TOKEN);
        auto softCurrency = GetCurrency(playerId, RulesDatabase().softCurrency.id);
        auto result = std::make_shared<ItemResult>();
        int64_t income = 0;
        const ItemsInUse inUse(Store(), playerId);
        for (const auto& [id, amount] : items) {
            auto item = Store().FindItem(id);
            if (!item || item->PlayerId() != playerId || inUse.Holds(*item)) continue;
            // Limits the sale to between nothing and the whole stack: -2 sells 0, and 9 from a
            // stack of 4 sells 4.
            const int sold = std::min(std::max(amount, 0), item->Amount());
            income += int64_t{sold} * item->SellPrice();
            item->SetAmount(item->Amount() - sold);
            Settle(item, *result);
        }
        // Income is summed in 64 bits and added through AddGrant, so a sale that would pass the
        // largest amount leaves the balance at that amount.
        softCurrency->SetAmount(AddGrant(softCurrency->Amount(), income));
        Store().UpdateCurrency(*softCurrency);
        for (const auto& item : result->updateItems) Store().UpdateItem(*item);
        for (const auto& id : result->deleteItemIds) Store().DeleteItem(id);
        result->updateCurrencies.push_back(softCurrency);
        return result;
    });
}

// The link is kept on the equipment alone, as wearer id and position; the character's row is not
// written. Both items must belong to the player, the first must be a character, and the position
// must be one the equipment's definition lists.
void RulesGameService::DoEquipItem(const std::string& playerId, const std::string& loginToken,
                                   const std::string& characterId, const std::string& equipmentId,
                                   const std::string& equipPosition, ResultCallback<ItemResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<ItemResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<ItemResult>(Code::INVALID_LOGIN_TOKEN);
        auto character = Store().FindItem(characterId);
        auto equipment = Store().FindItem(equipmentId);
        if (!character || !equipment || character->PlayerId() != playerId ||
            equipment->PlayerId() != playerId) {
            return Fail<ItemResult>(Code::INVALID_PLAYER_ITEM_DATA);
        }
        const data::EquipmentItem* equipmentData = equipment->EquipmentData();
        if (character->CharacterData() == nullptr || equipmentData == nullptr) {
            return Fail<ItemResult>(Code::INVALID_ITEM_DATA);
        }
        const auto& positions = equipmentData->equippablePositions;
        if (std::find(positions.begin(), positions.end(), equipPosition) == positions.end()) {
            return Fail<ItemResult>(Code::INVALID_EQUIP_POSITION);
        }
        auto result = std::make_shared<ItemResult>();
        // Frees the position before it is filled, so that two pieces never claim the same one.
        // Equipment already in this very position is left out of that step, or it would be cleared
        // and listed twice in the result.
        auto worn = Store().FindItemByEquipper(playerId, characterId, equipPosition);
        if (worn && worn->Id() != equipment->Id()) {
            worn->SetEquipItemId("");
            worn->SetEquipPosition("");
            Store().UpdateItemEquipment(*worn);
            result->updateItems.push_back(worn);
        }
        // Overwriting both fields also takes the piece from any earlier wearer or position, since
        // it can name just one of each. No separate unequip is needed to move it.
        equipment->SetEquipItemId(characterId);
        equipment->SetEquipPosition(equipPosition);
        Store().UpdateItemEquipment(*equipment);
        result->updateItems.push_back(equipment);
        return result;
    });
}

void RulesGameService::DoUnEquipItem(const std::string& playerId, const std::string& loginToken,
                                     const std::string& equipmentId, ResultCallback<ItemResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<ItemResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<ItemResult>(Code::INVALID_LOGIN_TOKEN);
        auto equipment = Store().FindItem(equipmentId);
        if (!equipment || equipment->PlayerId() != playerId) {
            return Fail<ItemResult>(Code::INVALID_PLAYER_ITEM_DATA);
        }
        // Clears wearer and position together, as they only mean something as a pair. Equipment
        // that nobody wears passes through the same way and still answers with success.
        equipment->SetEquipItemId("");
        equipment->SetEquipPosition("");
        Store().UpdateItemEquipment(*equipment);
        auto result = std::make_shared<ItemResult>();
        result->updateItems.push_back(equipment);
        return result;
    });
}

void RulesGameService::DoSelectFormation(const std::string& playerId, const std::string& loginToken,
                                         const std::string& formationName,
                                         ResultCallback<PlayerResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<PlayerResult> {
        auto player = GetPlayerByLoginToken(playerId, loginToken);
        if (!player) return Fail<PlayerResult>(Code::INVALID_LOGIN_TOKEN);
        // Checked against the content's definitions, not the player's stored slots, so a formation
        // the player has not filled yet can be selected.
        if (!RulesDatabase().Formations().Contains(formationName)) {
            return Fail<PlayerResult>(Code::INVALID_FORMATION_DATA);
        }
        player->SetSelectedFormation(formationName);
        StorePlayer(*player);
        auto result = std::make_shared<PlayerResult>();
        // The same record that was stored, so the caller sees the new selection along with the
        // token of its call.
        result->player = player;
        return result;
    });
}

void RulesGameService::DoSetFormation(const std::string& playerId, const std::string& loginToken,
                                      const std::string& characterId, const std::string& formationName,
                                      int position, ResultCallback<FormationListResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<FormationListResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken)) {
            return Fail<FormationListResult>(Code::INVALID_LOGIN_TOKEN);
        }
        // A slot of a formation the pack does not define, or outside the row a formation has,
        // would be stored where no screen shows it and no battle reads it: a hero moved there
        // would silently leave the team.
        if (!RulesDatabase().Formations().Contains(formationName) || position < 0 ||
            position >= data::Formation::kSlotCount) {
            return Fail<FormationListResult>(Code::INVALID_FORMATION_DATA);
        }
        // An empty character id names no hero, so there is no ownership to check and it goes
        // straight to the helper. For any other id both the owner and the kind are checked, which
        // keeps equipment or materials out of a slot.
        if (!characterId.empty()) {
            // Another player's hero, or one that is gone, never joins this player's formation.
            auto item = Store().FindItem(characterId);
            if (!item || item->PlayerId() != playerId)
                return Fail<FormationListResult>(Code::INVALID_PLAYER_ITEM_DATA);
            if (item->CharacterData() == nullptr)
                return Fail<FormationListResult>(Code::INVALID_ITEM_DATA);
        }
        HelperSetFormation(playerId, characterId, formationName, position);
        auto result = std::make_shared<FormationListResult>();
        // Read back after the helper has written, inside the same transaction, so the answer shows
        // the player's whole list as it now stands rather than the one slot asked for.
        result->list = Store().ListFormations(playerId);
        return result;
    });
}

}  // namespace vantorra::service
