// One owned item (a hero or a piece of equipment) and everything derived from it and its
// definition: level, prices, evolution, attributes, equipment and formations, what it may be used
// for; the table of owned items. Sorting lists of them is PlayerItemSort.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CalculationAttributes.h"
#include "data/ILevel.h"
#include "data/OrderedMap.h"
#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"
#include "player/PlayerTable.h"

namespace vantorra::data {
class BaseActorItem;
class BaseItem;
class CharacterItem;
class EquipmentItem;
class ItemTier;
class SpecificItemEvolve;
struct IconRef;
struct PreviewItem;
}  // namespace vantorra::data

namespace vantorra::player {

class PlayerFormation;

class PlayerItem final : public BasePlayerData,
                         public IPlayerItem,
                         public data::ILevel,
                         public PlayerTable<PlayerItem> {
public:
    // Item id -> amount, in the order the evolve rule lists them.
    using MaterialMap = data::OrderedMap<std::string, int>;
    // Equipment position -> the equipment record worn there.
    using EquipmentMap = data::OrderedMap<std::string, std::shared_ptr<PlayerItem>>;

    const std::string& Id() const override { return id_; }
    void SetId(const std::string& value) override { id_ = value; }
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    const std::string& DataId() const override { return dataId_; }
    // A different item (the evolve preview does this) drops every cached value of the old one.
    void SetDataId(const std::string& value) override;
    int Amount() const override { return amount_; }
    void SetAmount(int value) override { amount_ = value; }
    // Total experience gathered.
    int Exp() const override { return exp_; }
    void SetExp(int value) override { exp_ = value; }
    // For equipment: the id of the character record wearing it, and the position; empty when
    // not equipped.
    const std::string& EquipItemId() const override { return equipItemId_; }
    // A record in the table moves to its new wearer in the table's index at once.
    void SetEquipItemId(const std::string& value) override;
    const std::string& EquipPosition() const override { return equipPosition_; }
    void SetEquipPosition(const std::string& value) override { equipPosition_ = value; }

    // The definition and its parts; nullptr without a database or a definition of DataId.
    const data::BaseItem* ItemData() const;
    const data::BaseActorItem* ActorItemData() const;
    const data::CharacterItem* CharacterData() const;
    const data::EquipmentItem* EquipmentData() const;
    const data::ItemTier* Tier() const;
    const data::IconRef* Icon() const;

    // Level from experience against the tier's table, cached per record until the experience,
    // the item or the database changes.
    int Level() const override;
    int CollectExp() const override;
    int NextExp() const override;
    // The tier's maxLevel, never below 1 (the level itself never is); 1 without a tier.
    int MaxLevel() const override;
    bool IsReachMaxLevel() const { return Level() == MaxLevel(); }

    // Fixed numbers where the item sets them, otherwise the tier's tables at Level; 0 without an
    // actor item (or, for the tables, a tier).
    int SellPrice() const;
    int LevelUpPrice() const;
    int RewardExp() const;
    int EvolvePrice() const;

    const data::SpecificItemEvolve* SpecificEvolveInfo() const;
    const data::BaseItem* EvolveItem() const;
    // The rule's materials with repeated items summed; empty without an evolve result.
    const MaterialMap& EvolveMaterials() const;
    // At the maximum level with somewhere to evolve to; materials and price are the service's.
    bool CanEvolve() const;

    // A character: its curves at Level plus the database's base attributes for every character
    // (equipment is added by the battle through EquipmentBonus). Equipment: its curves at Level
    // plus its extra attributes. Nothing for anything else.
    std::optional<data::CalculationAttributes> Attributes() const;
    // For a character: the same player's equipment records in the table that name it, by
    // position, in table order. Should two ever name one position (the service keeps that from
    // happening), the first in the table keeps it. Looked up in the table's index by wearer, so a
    // card costs its own equipment, not the whole inventory.
    EquipmentMap EquippedItems() const;
    data::CalculationAttributes EquipmentBonus() const;
    // For equipment: the character record wearing it, or nullptr.
    std::shared_ptr<PlayerItem> EquippedByItem() const;
    bool CanBeEquipped() const;

    // For a character: the same player's formation slots holding it.
    std::vector<std::shared_ptr<PlayerFormation>> InTeamFormations() const;
    bool IsInTeamFormation(const std::string& formationName) const;

    bool CanLevelUp() const;
    // Free to sell or feed to another item: in no formation slot of anyone and worn by nobody.
    bool CanSell() const;
    bool CanBeMaterial() const { return CanSell(); }

    // Previews; none of them goes into the table.
    std::shared_ptr<PlayerItem> CreateLevelUpItem(int increaseExp) const;
    std::shared_ptr<PlayerItem> CreateEvolveItem() const;
    // A record of itemData standing exactly at level with nothing collected (above the maximum
    // level: at the maximum with the surplus collected). For foes and stage previews.
    static std::shared_ptr<PlayerItem> CreateActorItemWithLevel(const data::BaseItem& itemData,
                                                                int level);
    // The record form of a stage preview entry (a foe at its level, a possible drop).
    static std::shared_ptr<PlayerItem> CreateFromPreview(const data::PreviewItem& preview);

    // Copies the seven stored properties; the caches are not copied.
    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerItem>> Fields();
    static void CloneTo(const IPlayerItem& from, IPlayerItem& to);
    std::shared_ptr<PlayerItem> Clone() const;

    // The table's updates keep the index by wearer with these (PlayerTable.h, WatchesTable).
    static void OnStored(const std::shared_ptr<PlayerItem>& record, uint64_t order);
    static void OnRemoved(const std::shared_ptr<PlayerItem>& record);

private:
    // The record's place in the table while it is stored there (0: not stored). A copy of a
    // stored record is not itself stored, so copying leaves the copy's at 0.
    struct TableOrder {
        uint64_t value = 0;
        TableOrder() = default;
        TableOrder(const TableOrder&) {}
        TableOrder& operator=(const TableOrder&) { return *this; }
    };

    // Definition pointers resolved once per DataId and database.
    struct Definitions {
        const data::BaseItem* item = nullptr;
        const data::BaseActorItem* actor = nullptr;
        const data::CharacterItem* character = nullptr;
        const data::EquipmentItem* equipment = nullptr;
        const data::ItemTier* tier = nullptr;
    };
    const Definitions& Resolve() const;
    void CalculateLevelAndRemainExp() const;
    void DropCaches() const;

    std::string id_;
    std::string playerId_;
    std::string dataId_;
    int amount_ = 1;
    int exp_ = 0;
    std::string equipItemId_;
    std::string equipPosition_;
    TableOrder tableOrder_;

    // Caches: never stored, never copied by CloneTo. cacheDatabase_ is the database they were
    // worked out against; another database (or none) drops them all.
    mutable const data::GameDatabase* cacheDatabase_ = nullptr;
    mutable bool resolved_ = false;
    mutable Definitions definitions_;
    mutable int level_ = -1;
    mutable int collectExp_ = -1;
    mutable int dirtyExp_ = -1;
    mutable int nextExp_ = 0;
    mutable std::optional<MaterialMap> evolveMaterials_;
};

}  // namespace vantorra::player
