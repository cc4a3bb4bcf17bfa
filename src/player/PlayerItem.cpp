// Owned items: definition lookups, level from experience, prices, evolution, attributes,
// equipment and formation membership, previews and cloning.
#include "player/PlayerItem.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "data/Attribute.h"
#include "data/BaseActorItem.h"
#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/ItemEvolve.h"
#include "data/ItemTier.h"
#include "data/PreviewItem.h"
#include "player/PlayerFormation.h"

namespace vantorra::player {

// Answers questions about one owned record by joining its stored fields with the definition its
// data id names in the current database. Most answers start at Resolve, which caches the
// definition pointers and empties every cache when the database changes; the level is worked out
// on top of that, and prices, attributes and evolution on top of the level. Who wears what is also
// kept in an index shared by all records, which OnStored, OnRemoved and SetEquipItemId must hold
// in step with equipItemId_. Previews are separate clones with no place in the table, so changing
// them leaves that index alone.
static_assert(WatchesTable<PlayerItem>, "the table must tell owned items of its updates");

namespace {

// The entry shares ownership, so a record stays alive for as long as it is indexed. order is the
// record's table order, kept here for sorting.
struct Worn {
    uint64_t order;
    std::shared_ptr<PlayerItem> record;
};

// Every stored record with a wearer, under the wearer's id: what EquippedItems reads instead of
// walking the whole table (every hero card asks, so the walk made opening the inventory grow with
// the square of the items).
std::unordered_map<std::string, std::vector<Worn>>& WornBy() {
    static std::unordered_map<std::string, std::vector<Worn>> index;
    return index;
}

// An empty wearer means not equipped and gets no entry, so callers may pass any equipItemId_
// without checking it.
void Index(const std::string& wearer, const std::shared_ptr<PlayerItem>& record, uint64_t order) {
    if (!wearer.empty()) WornBy()[wearer].push_back({order, record});
}

// The indexed pointer to record, taken out of the wearer's list; nullptr when it is not there.
std::shared_ptr<PlayerItem> Unindex(const std::string& wearer, const PlayerItem* record) {
    if (wearer.empty()) return nullptr;
    const auto bucket = WornBy().find(wearer);
    if (bucket == WornBy().end()) return nullptr;
    std::vector<Worn>& list = bucket->second;
    // Matched by address, not by id: a clone carries the same id but is not the stored record.
    const auto found = std::find_if(list.begin(), list.end(),
                                    [record](const Worn& w) { return w.record.get() == record; });
    if (found == list.end()) return nullptr;
    // Taken out before the erase, which destroys the entry. The caller can then file the same
    // pointer under another wearer.
    std::shared_ptr<PlayerItem> taken = std::move(found->record);
    list.erase(found);
    // Empty lists are dropped, so the index grows with current wearers and not with everyone who
    // ever wore something.
    if (list.empty()) WornBy().erase(bucket);
    return taken;
}

}  // namespace

// order must not be 0, because SetEquipItemId reads 0 as "not stored" and would then skip the
// index.
void PlayerItem::OnStored(const std::shared_ptr<PlayerItem>& record, uint64_t order) {
    record->tableOrder_.value = order;
    Index(record->equipItemId_, record, order);
}

// Looks under the current equipItemId_, which works because SetEquipItemId moves the entry
// whenever that field changes on a stored record.
void PlayerItem::OnRemoved(const std::shared_ptr<PlayerItem>& record) {
    record->tableOrder_.value = 0;
    Unindex(record->equipItemId_, record.get());
}

void PlayerItem::SetEquipItemId(const std::string& value) {
    if (value == equipItemId_) return;
    // Clones, previews and records still being filled are not in the table, so only the field
    // changes.
    if (tableOrder_.value == 0) {
        equipItemId_ = value;
        return;
    }
    // Has to run before the field is overwritten, since the old id is the key of the list the
    // record sits in.
    std::shared_ptr<PlayerItem> self = Unindex(equipItemId_, this);
    if (self == nullptr) {
        // A piece nobody wore has no entry to take the pointer from, so the table supplies it.
        // Going from "" to "h1", Unindex gives nullptr, Find gives the pointer and Index files it
        // under "h1"; going back to "", Unindex removes it and Index does nothing.
        self = DataMap().Find(id_);
        // If the table holds another object under this id, that one must not be indexed in place
        // of this record.
        if (self.get() != this) self = nullptr;
    }
    equipItemId_ = value;
    // The order stays the same when the wearer changes, although the entry goes to the end of its
    // new list; EquippedItems sorts for that reason.
    if (self != nullptr) Index(equipItemId_, self, tableOrder_.value);
}

void PlayerItem::SetDataId(const std::string& value) {
    if (value == dataId_) return;
    dataId_ = value;
    DropCaches();
}

// Const because it touches only mutable caches. The -1 in dirtyExp_ is what forces the next level
// calculation to run.
void PlayerItem::DropCaches() const {
    resolved_ = false;
    definitions_ = Definitions{};
    level_ = -1;
    collectExp_ = -1;
    dirtyExp_ = -1;
    nextExp_ = 0;
    evolveMaterials_.reset();
}

const PlayerItem::Definitions& PlayerItem::Resolve() const {
    const data::GameDatabase* db = GameDatabase();
    // Only the database's address is compared, so the caches notice a switch to another database
    // object, not an edit inside the same one.
    if (db != cacheDatabase_) {
        DropCaches();
        cacheDatabase_ = db;
    }
    if (!resolved_) {
        // Set before the lookup and whatever its result, so an unknown data id is not searched for
        // again on every call.
        resolved_ = true;
        definitions_ = Definitions{};
        if (db != nullptr) {
            Definitions& found = definitions_;
            found.item = db->Items().Get(dataId_);
            // dynamic_cast of a null pointer gives null, so a missing definition leaves all the
            // pointers null without further checks.
            found.actor = dynamic_cast<const data::BaseActorItem*>(found.item);
            found.character = dynamic_cast<const data::CharacterItem*>(found.item);
            found.equipment = dynamic_cast<const data::EquipmentItem*>(found.item);
            if (found.actor != nullptr) found.tier = found.actor->itemTier;
        }
    }
    return definitions_;
}

const data::BaseItem* PlayerItem::ItemData() const {
    return Resolve().item;
}

const data::BaseActorItem* PlayerItem::ActorItemData() const {
    return Resolve().actor;
}

const data::CharacterItem* PlayerItem::CharacterData() const {
    return Resolve().character;
}

const data::EquipmentItem* PlayerItem::EquipmentData() const {
    return Resolve().equipment;
}

const data::ItemTier* PlayerItem::Tier() const {
    return Resolve().tier;
}

const data::IconRef* PlayerItem::Icon() const {
    const data::BaseItem* item = ItemData();
    return item != nullptr ? &item->icon : nullptr;
}

// Worked example: a tier of maxLevel 5 needing 100 per level. Experience 450 pays 100 four times
// (levels 1 -> 5) and stops at the maximum with 50 collected; 99 stays at level 1 with 99.
void PlayerItem::CalculateLevelAndRemainExp() const {
    // Resolve must come before the dirtyExp_ test: it may drop the caches, and the test would
    // otherwise accept a level worked out against another database.
    const data::ItemTier* tier = Resolve().tier;
    if (tier == nullptr) {
        level_ = 1;
        collectExp_ = 0;
        nextExp_ = 0;
        return;
    }
    if (dirtyExp_ != -1 && dirtyExp_ == exp_) return;
    dirtyExp_ = exp_;
    const int maxLevel = std::max(1, tier->maxLevel);
    // 64 bits so that authored negative needs cannot overflow the subtraction.
    int64_t remaining = exp_;
    int level = 1;
    while (level < maxLevel) {
        const int need = tier->expTable.Calculate(level, tier->maxLevel);
        // An exact payment counts: 100 remaining against a need of 100 goes up a level with 0
        // collected.
        if (remaining - need < 0) break;
        remaining -= need;
        ++level;
    }
    level_ = level;
    collectExp_ = data::SaturateToInt(remaining);
    // Also evaluated at the maximum level, so NextExp there is the table's value for that level
    // and not a marker for "no next level".
    nextExp_ = tier->expTable.Calculate(level, tier->maxLevel);
}

int PlayerItem::Level() const {
    CalculateLevelAndRemainExp();
    return level_;
}

int PlayerItem::CollectExp() const {
    CalculateLevelAndRemainExp();
    return collectExp_;
}

int PlayerItem::NextExp() const {
    CalculateLevelAndRemainExp();
    return nextExp_;
}

int PlayerItem::MaxLevel() const {
    const data::ItemTier* tier = Tier();
    // Clamped just as in CalculateLevelAndRemainExp, so the two can meet: with an authored
    // maxLevel of 0 both Level and MaxLevel are 1.
    return tier != nullptr ? std::max(1, tier->maxLevel) : 1;
}

int PlayerItem::SellPrice() const {
    const Definitions& found = Resolve();
    if (found.actor == nullptr) return 0;
    // Tested before the tier, so a fixed price holds for an item without one. LevelUpPrice and
    // RewardExp follow the same order.
    if (found.actor->useFixSellPrice) return found.actor->fixSellPrice;
    if (found.tier == nullptr) return 0;
    return found.tier->sellPriceTable.Calculate(Level(), found.tier->maxLevel);
}

int PlayerItem::LevelUpPrice() const {
    const Definitions& found = Resolve();
    if (found.actor == nullptr) return 0;
    if (found.actor->useFixLevelUpPrice) return found.actor->fixLevelUpPrice;
    if (found.tier == nullptr) return 0;
    return found.tier->levelUpPriceTable.Calculate(Level(), found.tier->maxLevel);
}

int PlayerItem::RewardExp() const {
    const Definitions& found = Resolve();
    if (found.actor == nullptr) return 0;
    if (found.actor->useFixRewardExp) return found.actor->fixRewardExp;
    if (found.tier == nullptr) return 0;
    return found.tier->rewardExpTable.Calculate(Level(), found.tier->maxLevel);
}

int PlayerItem::EvolvePrice() const {
    const data::ItemTier* tier = Tier();
    return tier != nullptr ? tier->evolvePrice : 0;
}

const data::SpecificItemEvolve* PlayerItem::SpecificEvolveInfo() const {
    const data::BaseActorItem* actor = ActorItemData();
    return actor != nullptr ? actor->GetSpecificItemEvolve() : nullptr;
}

const data::BaseItem* PlayerItem::EvolveItem() const {
    const data::SpecificItemEvolve* rule = SpecificEvolveInfo();
    return rule != nullptr ? rule->GetEvolveItem() : nullptr;
}

const PlayerItem::MaterialMap& PlayerItem::EvolveMaterials() const {
    // Called for its side effect: a changed database clears evolveMaterials_ before the test below
    // looks at it.
    Resolve();
    if (!evolveMaterials_) {
        MaterialMap materials;
        // A non-null result also proves that SpecificEvolveInfo is non-null, which the loop relies
        // on.
        if (EvolveItem() != nullptr) {
            for (const data::ItemAmount& material : SpecificEvolveInfo()->requiredMaterials) {
                const std::string id = material.Id();
                if (id.empty()) continue;
                // Entries of A 2, B 1 and A 3 come out as A 5 and B 1.
                if (int* amount = materials.Find(id)) {
                    *amount = data::SaturateToInt(static_cast<long long>(*amount) +
                                                  material.amount);
                } else {
                    materials.Add(id, material.amount);
                }
            }
        }
        // An empty result is stored too, so a record that cannot evolve does the work only once.
        evolveMaterials_ = std::move(materials);
    }
    return *evolveMaterials_;
}

bool PlayerItem::CanEvolve() const {
    // Without a tier both levels are 1, so the evolve result alone decides.
    return Level() == MaxLevel() && EvolveItem() != nullptr;
}

std::optional<data::CalculationAttributes> PlayerItem::Attributes() const {
    const Definitions& found = Resolve();
    if (found.character != nullptr) {
        data::CalculationAttributes result =
            found.character->attributes.CreateCalculationAttributes(Level(), MaxLevel());
        if (const data::GameDatabase* db = GameDatabase()) {
            result = result + db->characterBaseAttributes;
        }
        return result;
    }
    if (found.equipment != nullptr) {
        // The extra attributes are added as they stand; only the curves depend on the level.
        return found.equipment->attributes.CreateCalculationAttributes(Level(), MaxLevel()) +
               found.equipment->extraAttributes;
    }
    return std::nullopt;
}

PlayerItem::EquipmentMap PlayerItem::EquippedItems() const {
    EquipmentMap equipped;
    // An empty id would match every unequipped piece (their equipItemId is empty too).
    if (CharacterData() == nullptr || id_.empty()) return equipped;
    const auto bucket = WornBy().find(id_);
    if (bucket == WornBy().end()) return equipped;
    std::vector<const Worn*> worn;
    for (const Worn& entry : bucket->second) {
        const PlayerItem& other = *entry.record;
        // The index knows only the wearer. Owner, position and amount can change without touching
        // it, so they are checked at each read.
        if (other.PlayerId() != playerId_ || other.EquipPosition().empty()) continue;
        if (other.Amount() <= 0 || other.EquipmentData() == nullptr) continue;
        worn.push_back(&entry);
    }
    // List order is the order of equipping. If the piece with order 3 was put on after the one
    // with order 7, it stands behind it here and must be moved ahead to give table order.
    std::sort(worn.begin(), worn.end(),
              [](const Worn* a, const Worn* b) { return a->order < b->order; });
    for (const Worn* entry : worn) equipped.Add(entry->record->EquipPosition(), entry->record);
    return equipped;
}

data::CalculationAttributes PlayerItem::EquipmentBonus() const {
    data::CalculationAttributes bonus;
    for (const auto& [position, equipment] : EquippedItems()) {
        if (const auto attributes = equipment->Attributes()) bonus = bonus + *attributes;
    }
    return bonus;
}

// The opposite direction to EquippedItems: the wearer's id is on this record, so a lookup by id in
// the table is enough.
std::shared_ptr<PlayerItem> PlayerItem::EquippedByItem() const {
    if (EquipmentData() == nullptr || equipItemId_.empty()) return nullptr;
    return DataMap().Find(equipItemId_);
}

bool PlayerItem::CanBeEquipped() const {
    return EquipmentData() != nullptr;
}

// Walks the whole formation table on each call, and IsInTeamFormation does so through it.
std::vector<std::shared_ptr<PlayerFormation>> PlayerItem::InTeamFormations() const {
    std::vector<std::shared_ptr<PlayerFormation>> slots;
    // An empty id would match every empty slot.
    if (CharacterData() == nullptr || id_.empty()) return slots;
    for (const auto& [id, slot] : PlayerFormation::DataMap()) {
        if (slot->PlayerId() == playerId_ && slot->ItemId() == id_) slots.push_back(slot);
    }
    return slots;
}

bool PlayerItem::IsInTeamFormation(const std::string& formationName) const {
    for (const auto& slot : InTeamFormations()) {
        if (slot->DataId() == formationName) return true;
    }
    return false;
}

bool PlayerItem::CanLevelUp() const {
    const Definitions& found = Resolve();
    if (found.character == nullptr && found.equipment == nullptr) return false;
    // A record without a tier is at level 1 of 1 and so cannot level up.
    return Level() != MaxLevel();
}

bool PlayerItem::CanSell() const {
    // For anything but equipment EquippedByItem is nullptr, which leaves the formation test to
    // decide.
    return !PlayerFormation::ContainsDataWithItemId(id_) && EquippedByItem() == nullptr;
}

std::shared_ptr<PlayerItem> PlayerItem::CreateLevelUpItem(int increaseExp) const {
    std::shared_ptr<PlayerItem> preview = Clone();
    // Added in 64 bits, since the sum of two ints may not fit in one.
    preview->SetExp(data::SaturateToInt(static_cast<long long>(exp_) + increaseExp));
    return preview;
}

std::shared_ptr<PlayerItem> PlayerItem::CreateEvolveItem() const {
    std::shared_ptr<PlayerItem> preview = Clone();
    // Asks this record, not the preview, for the result; SetDataId then clears the preview's
    // caches so its figures follow the evolved item.
    if (const data::BaseItem* evolved = EvolveItem()) preview->SetDataId(evolved->Id());
    const data::GameDatabase* db = GameDatabase();
    if (db != nullptr && db->resetItemLevelAfterEvolve) preview->SetExp(0);
    return preview;
}

std::shared_ptr<PlayerItem> PlayerItem::CreateActorItemWithLevel(const data::BaseItem& itemData,
                                                                 int level) {
    return CreateFromPreview(data::PreviewItem::AtLevel(itemData, level));
}

// The owner, wearer and position stay empty, so the record belongs to no player and is worn by
// nobody.
std::shared_ptr<PlayerItem> PlayerItem::CreateFromPreview(const data::PreviewItem& preview) {
    auto record = std::make_shared<PlayerItem>();
    record->SetId(preview.id);
    record->SetDataId(preview.dataId);
    record->SetAmount(preview.amount);
    record->SetExp(preview.exp);
    return record;
}

std::span<const RecordField<IPlayerItem>> PlayerItem::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerItem> fields[] = {
        MakeField<&IPlayerItem::Id, &IPlayerItem::SetId>("id"),
        MakeField<&IPlayerItem::PlayerId, &IPlayerItem::SetPlayerId>("playerId"),
        MakeField<&IPlayerItem::DataId, &IPlayerItem::SetDataId>("dataId"),
        MakeField<&IPlayerItem::Amount, &IPlayerItem::SetAmount>("amount"),
        MakeField<&IPlayerItem::Exp, &IPlayerItem::SetExp>("exp"),
        MakeField<&IPlayerItem::EquipItemId, &IPlayerItem::SetEquipItemId>("equipItemId"),
        MakeField<&IPlayerItem::EquipPosition, &IPlayerItem::SetEquipPosition>("equipPosition"),
    };
    // The array is static, so the returned span stays valid after the call.
    return fields;
}

void PlayerItem::CloneTo(const IPlayerItem& from, IPlayerItem& to) { CopyFields(Fields(), from, to); }

// The copy keeps the id and the wearer's id, but its table order is 0, so EquippedItems does not
// list it.
std::shared_ptr<PlayerItem> PlayerItem::Clone() const {
    auto copy = std::make_shared<PlayerItem>();
    CloneTo(*this, *copy);
    return copy;
}

}  // namespace vantorra::player
