// What an owned item derives from its record and definition: prices, attributes, equipment,
// formations, whether it may be sold or fed, evolution and the preview records.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "PlayerFixture.h"
#include "data/ItemTier.h"
#include "player/PlayerFormation.h"
#include "player/ItemPower.h"
#include "player/PlayerItem.h"

namespace vantorra::player {
namespace {

using testing::PlayerTest;

// Derives prices, stats, equipment, usability and evolution from owned records and compares them
// with figures worked out from the fixture's tables. A record supplies ids, experience and wearer;
// its definition and tier come from the current database, and questions about other records, such
// as who wears a piece or which slot holds a hero, go through the static PlayerItem and
// PlayerFormation tables. A test therefore stores the records that have to be found, while the
// item asked may stay loose. The seeded test checks the index behind EquippedItems against a plain
// table walk.
class ItemPrices : public PlayerTest {};

TEST_F(ItemPrices, TablesAtTheLevelUnlessTheItemFixesThem) {
    const struct {
        int exp;
        int sell, levelUp, reward;
    } cases[] = {{0, 10, 5, 100}, {100, 20, 10, 200}, {250, 30, 15, 300}, {9999, 50, 25, 500}};
    // Levels 1, 2, 3 and 5 at 100 a level; 9999 stops at the maximum, so it earns the last entry
    // of each table.
    for (const auto& c : cases) {
        const auto knight = Item("k", "KNIGHT", c.exp);
        EXPECT_EQ(knight->SellPrice(), c.sell) << c.exp;
        EXPECT_EQ(knight->LevelUpPrice(), c.levelUp) << c.exp;
        EXPECT_EQ(knight->RewardExp(), c.reward) << c.exp;
        EXPECT_EQ(knight->EvolvePrice(), 500);
        // The sword fixes only its sell price.
        const auto sword = Item("s", "SWORD", c.exp);
        EXPECT_EQ(sword->SellPrice(), 77) << c.exp;
        EXPECT_EQ(sword->LevelUpPrice(), c.levelUp) << c.exp;
    }
    content.shield->useFixLevelUpPrice = true;
    content.shield->fixLevelUpPrice = 3;
    content.shield->useFixRewardExp = true;
    content.shield->fixRewardExp = 40;
    // Level 4, where the tier would give 20 and 400; the sell price is not fixed and follows the
    // table to 40.
    const auto shield = Item("h", "SHIELD", 300);
    EXPECT_EQ(shield->LevelUpPrice(), 3);
    EXPECT_EQ(shield->RewardExp(), 40);
    EXPECT_EQ(shield->SellPrice(), 40);
}

TEST_F(ItemPrices, AnUnknownItemIsWorthNothingAndCanDoNothing) {
    const auto ghost = Item("g", "NO_SUCH_ITEM", 500);
    EXPECT_EQ(ghost->ItemData(), nullptr);
    EXPECT_EQ(ghost->Icon(), nullptr);
    EXPECT_EQ(ghost->Tier(), nullptr);
    EXPECT_EQ(ghost->SellPrice(), 0);
    EXPECT_EQ(ghost->LevelUpPrice(), 0);
    EXPECT_EQ(ghost->RewardExp(), 0);
    EXPECT_EQ(ghost->EvolvePrice(), 0);
    // Empty rather than all zeros, so a caller can tell an unknown item from one without stats.
    EXPECT_FALSE(ghost->Attributes().has_value());
    EXPECT_FALSE(ghost->CanLevelUp());
    EXPECT_FALSE(ghost->CanEvolve());
    EXPECT_FALSE(ghost->CanBeEquipped());
    EXPECT_TRUE(ghost->EvolveMaterials().Empty());

    // A tier-less hero sells for its fixed price but has no table prices.
    data::CharacterItem tierless("TIERLESS");
    tierless.useFixSellPrice = true;
    tierless.fixSellPrice = 12;
    content.db.items.push_back(&tierless);
    content.db.Setup();
    const auto hero = Item("t", "TIERLESS");
    EXPECT_EQ(hero->SellPrice(), 12);
    EXPECT_EQ(hero->LevelUpPrice(), 0);
    EXPECT_EQ(hero->Icon(), &tierless.icon);
}

class ItemAttributes : public PlayerTest {};

TEST_F(ItemAttributes, CharactersAddTheBaseAttributesAndEquipmentItsExtras) {
    const auto knight = Item("k", "KNIGHT", 200);  // level 3
    const auto stats = knight->Attributes();
    ASSERT_TRUE(stats.has_value());
    // Level 3 of 100..500 gives 300, and the database's 7 hp is added for characters.
    EXPECT_FLOAT_EQ(stats->hp, 300 + 7);
    EXPECT_FLOAT_EQ(stats->pAtk, 30);
    EXPECT_FLOAT_EQ(stats->critDamageRate, 1.5f);
    EXPECT_FLOAT_EQ(stats->critChance, 0);

    const auto sword = Item("s", "SWORD", 100);  // level 2
    const auto bonus = sword->Attributes();
    ASSERT_TRUE(bonus.has_value());
    // The table at level 2 gives 30; the extra 5 does not grow with the level.
    EXPECT_FLOAT_EQ(bonus->pAtk, 30 + 5);
    EXPECT_FLOAT_EQ(bonus->critChance, 0.25f);
    EXPECT_FLOAT_EQ(bonus->hp, 0);  // the character base attributes are for characters only
}

class ItemEquipment : public PlayerTest {};

TEST_F(ItemEquipment, ACharacterWearsItsOwnPlayersEquipmentByPosition) {
    const auto knight = Item("k1", "KNIGHT");
    const auto sword = Equipped("s1", "SWORD", "k1", "WEAPON");
    const auto shield = Equipped("h1", "SHIELD", "k1", "SHIELD");
    const auto othersSword = Equipped("s2", "SWORD", "k1", "WEAPON", "p2");
    const auto noPosition = Equipped("s3", "SWORD", "k1", "");
    const auto noneLeft = Equipped("s4", "SWORD", "k1", "RING");
    noneLeft->SetAmount(0);
    const auto notEquipment = Equipped("m1", "MAGE", "k1", "HELMET");
    const auto secondWeapon = Equipped("s5", "SWORD", "k1", "WEAPON");
    // Five of the records each break one rule: another player's, no position, amount 0, not
    // equipment, position already taken. The order of the list matters, as s1 has to come before
    // s5.
    PlayerItem::SetDataRange(
        {knight, sword, shield, othersSword, noPosition, noneLeft, notEquipment, secondWeapon});

    const auto worn = knight->EquippedItems();
    EXPECT_EQ(worn.Keys(), (std::vector<std::string>{"WEAPON", "SHIELD"}));
    EXPECT_EQ(worn.Get("WEAPON"), sword);  // the first in the table keeps a doubled position
    EXPECT_EQ(worn.Get("SHIELD"), shield);

    // The bonus is what the pieces give, without the hero's own 107 hp.
    const auto bonus = knight->EquipmentBonus();
    EXPECT_FLOAT_EQ(bonus.pAtk, 20 + 5);
    EXPECT_FLOAT_EQ(bonus.pDef, 30);
    EXPECT_FLOAT_EQ(bonus.critChance, 0.25f);
    EXPECT_FLOAT_EQ(bonus.hp, 0);

    EXPECT_TRUE(sword->EquippedItems().Empty());
    EXPECT_EQ(Item("k2", "KNIGHT")->EquipmentBonus(), data::CalculationAttributes{});
}

// What EquippedItems answers by its definition: a walk over the whole table.
PlayerItem::EquipmentMap ScanEquipped(const PlayerItem& character) {
    PlayerItem::EquipmentMap equipped;
    // Without the id check, a character with no id would match the records of its player that name
    // no wearer.
    if (character.CharacterData() == nullptr || character.Id().empty()) return equipped;
    for (const auto& [id, other] : PlayerItem::DataMap()) {
        if (other->PlayerId() != character.PlayerId() || other->EquipItemId() != character.Id())
            continue;
        if (other->EquipPosition().empty() || other->Amount() <= 0) continue;
        if (other->EquipmentData() == nullptr) continue;
        // Positions are often doubled in the mix below; Add has to leave the earlier record in
        // place to agree with EquippedItems.
        equipped.Add(other->EquipPosition(), other);
    }
    return equipped;
}

// Every kind of table update, and edits of stored records in place, in a long seeded mix: after
// each step every character's equipment read through the index is the full walk's, position for
// position and object for object.
TEST_F(ItemEquipment, TheIndexByWearerAnswersAsAWalkOverTheTableWouldAfterEveryUpdate) {
    // A fixed seed makes a failing step come back on the next run. Taking the remainder avoids the
    // standard distributions, whose results may differ between libraries.
    std::mt19937 random(20240611);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> wearers = {"k0", "k1", "k2", ""};
    const std::vector<std::string> positions = {"WEAPON", "SHIELD", "RING", ""};
    const std::vector<std::string> kinds = {"SWORD", "SHIELD", "MAGE"};
    // Builds a random piece, often one that must not count: a MAGE is not equipment, one in eight
    // has amount 0, and one in five belongs to p2, which fits k2 alone.
    auto piece = [&](const std::string& id) {
        auto item = Equipped(id, kinds[static_cast<size_t>(pick(3))],
                             wearers[static_cast<size_t>(pick(4))],
                             positions[static_cast<size_t>(pick(4))], pick(5) == 0 ? "p2" : "p1");
        if (pick(8) == 0) item->SetAmount(0);
        return item;
    };
    // Twelve ids over 600 steps make replacements and removals of stored records common.
    auto pieceId = [&] { return "e" + std::to_string(pick(12)); };
    // Fresh, loose records on each call: EquippedItems needs the id and player id of the asker,
    // not the stored object.
    auto characters = [] {
        return std::vector<std::shared_ptr<PlayerItem>>{Item("k0", "KNIGHT"), Item("k1", "MAGE"),
                                                        Item("k2", "KNIGHT", 0, "p2")};
    };
    // Lives across steps, so the copy can outlast the record it was made from.
    std::shared_ptr<PlayerItem> copyOfStored;
    for (int step = 0; step < 600; ++step) {
        const int action = pick(10);
        switch (action) {
            case 0:
            case 1:
            case 2:
                PlayerItem::SetData(piece(pieceId()));
                break;
            case 3:
                PlayerItem::SetDataRange({piece(pieceId()), piece(pieceId()), piece(pieceId())});
                break;
            case 4:
                PlayerItem::RemoveData(pieceId());
                break;
            case 5:
                PlayerItem::RemoveDataRange(std::vector<std::string>{pieceId(), pieceId()});
                break;
            case 6:
                // Clearing comes about once in 60 steps, which lets the table fill up in between.
                if (pick(6) == 0) {
                    PlayerItem::ClearData();
                } else {
                    // A single string is a player id, where the list above held item ids.
                    PlayerItem::RemoveDataRange(std::string(pick(2) == 0 ? "p1" : "p2"));
                }
                break;
            case 7: {  // a stored record edited in place, or set again as the same object
                auto stored = PlayerItem::DataMap().Find(pieceId());
                if (stored == nullptr) break;
                if (pick(3) == 0) {
                    // Storing the same object again must neither drop it from the index nor list
                    // it twice.
                    PlayerItem::SetData(stored);
                } else {
                    // No SetData follows, so the index has to take account of edits made through
                    // the setters alone.
                    stored->SetEquipItemId(wearers[static_cast<size_t>(pick(4))]);
                    stored->SetEquipPosition(positions[static_cast<size_t>(pick(4))]);
                }
                break;
            }
            case 8: {  // a copy of a stored record is not in the table, whatever it wears
                auto stored = PlayerItem::DataMap().Find(pieceId());
                // The copy must not inherit the original's place in the index; given k0 as wearer,
                // it would otherwise turn up among that hero's equipment.
                if (stored != nullptr) copyOfStored = std::make_shared<PlayerItem>(*stored);
                if (copyOfStored != nullptr) copyOfStored->SetEquipItemId(wearers[0]);
                break;
            }
            default:
                PlayerItem::SetDataRange(characters());
                break;
        }
        for (const auto& character : characters()) {
            SCOPED_TRACE("step " + std::to_string(step) + ", action " + std::to_string(action) +
                         ", " + character->Id());
            // The walk and the index are read at the same state, and the trace names the step, so
            // a mismatch points at the update that caused it. Positions are compared in order,
            // then the objects by pointer.
            const auto expected = ScanEquipped(*character);
            const auto actual = character->EquippedItems();
            ASSERT_EQ(actual.Keys(), expected.Keys());
            for (const auto& [position, worn] : expected) ASSERT_EQ(actual.Get(position), worn);
        }
    }
}

TEST_F(ItemEquipment, EquipmentKnowsItsWearer) {
    const auto knight = Item("k1", "KNIGHT");
    // EquippedByItem looks the wearer up by id in the table; the sword itself need not be stored.
    PlayerItem::SetData(knight);
    const auto sword = Equipped("s1", "SWORD", "k1", "WEAPON");
    EXPECT_EQ(sword->EquippedByItem(), knight);
    EXPECT_TRUE(sword->CanBeEquipped());
    EXPECT_FALSE(knight->CanBeEquipped());
    EXPECT_EQ(Equipped("s2", "SWORD", "gone", "WEAPON")->EquippedByItem(), nullptr);
    EXPECT_EQ(Item("s3", "SWORD")->EquippedByItem(), nullptr);
    // Only equipment is worn, whatever a character record says.
    EXPECT_EQ(Equipped("m1", "MAGE", "k1", "WEAPON")->EquippedByItem(), nullptr);
}

class ItemUse : public PlayerTest {};

TEST_F(ItemUse, FormationsOfTheSamePlayerHoldTheCharacter) {
    PlayerFormation::SetDataRange({Slot("p1", "A", 0, "k1"), Slot("p1", "B", 2, "k1"),
                                   Slot("p2", "C", 0, "k1"), Slot("p1", "C", 1, "m1"),
                                   Slot("p1", "C", 2, "")});
    const auto knight = Item("k1", "KNIGHT");
    // Slots are matched on player id and item id, so p2's slot naming k1 is passed over.
    const auto slots = knight->InTeamFormations();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->Id(), "p1_A_0");
    EXPECT_EQ(slots[1]->Id(), "p1_B_2");
    EXPECT_TRUE(knight->IsInTeamFormation("B"));
    EXPECT_FALSE(knight->IsInTeamFormation("C"));  // that slot is another player's
    EXPECT_TRUE(Item("s1", "SWORD")->InTeamFormations().empty());
    // A record without an id is not "in" the empty slots.
    EXPECT_TRUE(Item("", "KNIGHT")->InTeamFormations().empty());
    // An empty slot is stored above, yet an empty id is not reported as held.
    EXPECT_FALSE(PlayerFormation::ContainsDataWithItemId(""));
    EXPECT_TRUE(PlayerFormation::ContainsDataWithItemId("m1"));
}

TEST_F(ItemUse, OnlyFreeItemsMayBeSoldOrFed) {
    const auto knight = Item("k1", "KNIGHT");
    // Stored so that s1 finds its wearer; k0 never is, which leaves s2 free.
    PlayerItem::SetData(knight);
    // Unlike InTeamFormations, the check for being in use ignores whose slot it is: k9 belongs to
    // p1 and is held by p9.
    PlayerFormation::SetDataRange({Slot("p1", "A", 0, "k1"), Slot("p9", "A", 0, "k9"),
                                   Slot("p1", "A", 1, "")});
    const struct {
        const char* name;
        std::shared_ptr<PlayerItem> item;
        bool free;
    } cases[] = {
        {"in a formation", knight, false},
        {"in another player's formation", Item("k9", "KNIGHT"), false},
        {"worn", Equipped("s1", "SWORD", "k1", "WEAPON"), false},
        {"naming a wearer that is gone", Equipped("s2", "SWORD", "k0", "WEAPON"), true},
        {"idle hero", Item("m1", "MAGE"), true},
        {"idle equipment", Item("s3", "SWORD"), true},
        {"no id beside an empty slot", Item("", "MAGE"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item->CanSell(), c.free) << c.name;
        EXPECT_EQ(c.item->CanBeMaterial(), c.free) << c.name;
    }
}

TEST_F(ItemUse, LevelUpUntilTheMaximum) {
    EXPECT_TRUE(Item("k", "KNIGHT", 399)->CanLevelUp());
    EXPECT_FALSE(Item("k", "KNIGHT", 400)->CanLevelUp());
    EXPECT_TRUE(Item("s", "SWORD", 0)->CanLevelUp());

    const auto knight = Item("k1", "KNIGHT", 100);
    // The preview is a copy with the experience added: it keeps the id, stays out of the table and
    // leaves the original at 100.
    const auto preview = knight->CreateLevelUpItem(150);
    EXPECT_NE(preview, knight);
    EXPECT_EQ(preview->Id(), "k1");
    EXPECT_EQ(preview->Exp(), 250);
    EXPECT_EQ(preview->Level(), 3);
    EXPECT_EQ(knight->Exp(), 100);
    EXPECT_FALSE(PlayerItem::DataMap().Contains("k1"));
    // 100 + INT_MAX would overflow, so the sum stops at INT_MAX.
    EXPECT_EQ(knight->CreateLevelUpItem(INT_MAX)->Exp(), INT_MAX);
}

class ItemEvolve : public PlayerTest {};

TEST_F(ItemEvolve, MaterialsSumRepeatedItemsInRuleOrder) {
    const auto knight = Item("k1", "KNIGHT");
    // May refer to the item's cache, so it is read before the id changes further down.
    const auto& materials = knight->EvolveMaterials();
    // The null entry is skipped and the sword keeps the place of its first mention.
    EXPECT_EQ(materials.Keys(), (std::vector<std::string>{"SWORD", "SHIELD"}));
    EXPECT_EQ(materials.Get("SWORD"), 2 + 3);
    EXPECT_EQ(materials.Get("SHIELD"), 1);
    EXPECT_EQ(knight->SpecificEvolveInfo(), &content.knight->evolveInfo);
    EXPECT_EQ(knight->EvolveItem(), content.paladin);

    // Nowhere to evolve to: no materials, even with some listed.
    content.mage->evolveInfo.requiredMaterials = {data::ItemAmount{content.sword, 1}};
    EXPECT_TRUE(Item("m1", "MAGE")->EvolveMaterials().Empty());
    // Another item drops the cached materials.
    knight->SetDataId("MAGE");
    EXPECT_TRUE(knight->EvolveMaterials().Empty());
}

TEST_F(ItemEvolve, OnlyAtTheMaximumLevelWithSomewhereToGo) {
    EXPECT_FALSE(Item("k", "KNIGHT", 399)->CanEvolve());
    EXPECT_TRUE(Item("k", "KNIGHT", 400)->CanEvolve());
    EXPECT_FALSE(Item("m", "MAGE", 190)->CanEvolve());  // at its maximum, no evolve item
}

TEST_F(ItemEvolve, ThePreviewBecomesTheEvolvedItem) {
    const auto knight = Item("k1", "KNIGHT", 400);
    const auto evolved = knight->CreateEvolveItem();
    EXPECT_EQ(evolved->Id(), "k1");
    EXPECT_EQ(evolved->DataId(), "PALADIN");
    // Experience is carried over unchanged, so the level depends on the new tier: 190 would
    // already reach 20.
    EXPECT_EQ(evolved->Exp(), 400);
    EXPECT_EQ(evolved->Level(), 20);  // 400 against the paladin's tier, 10 a level, capped
    EXPECT_EQ(knight->DataId(), "KNIGHT");
    EXPECT_FALSE(PlayerItem::DataMap().Contains("k1"));

    // Read at the time of the call: the same knight now gives a preview starting over at 0.
    content.db.resetItemLevelAfterEvolve = true;
    const auto reset = knight->CreateEvolveItem();
    EXPECT_EQ(reset->DataId(), "PALADIN");
    EXPECT_EQ(reset->Exp(), 0);
    EXPECT_EQ(reset->Level(), 1);

    content.db.resetItemLevelAfterEvolve = false;
    // With nowhere to evolve to, the preview keeps its data id.
    EXPECT_EQ(Item("m1", "MAGE", 30)->CreateEvolveItem()->DataId(), "MAGE");
}


// The power figure: the worked example of ItemPower.h, then what wearing a piece adds.
TEST(ItemPowerFigure, WeighsTotalAttributesAndTheCriticalGain) {
    data::CalculationAttributes aerin;
    aerin.hp = 480;
    aerin.pAtk = 34;
    aerin.pDef = 26;
    aerin.mAtk = 6;
    aerin.mDef = 20;
    aerin.spd = 14;
    aerin.eva = 6;
    aerin.acc = 100;
    aerin.critChance = 0.05f;
    aerin.critDamageRate = 1.5f;
    // Critical hits multiply the sum by 1 + 0.05 x (1.5 - 1) = 1.025, and the result is rounded to
    // a whole number.
    EXPECT_EQ(AttributesPower(aerin), 139);
    EXPECT_EQ(AttributesPower(data::CalculationAttributes{}), 0);
}

TEST_F(ItemEquipment, PowerCountsWhatAHeroWearsAndAPieceAlone) {
    const auto knight = Item("k1", "KNIGHT");
    PlayerItem::SetData(knight);
    // hp 100 + the base 7, pAtk 10: 10.7 + 10.
    EXPECT_EQ(ItemPower(*knight), 21);
    const auto sword = Equipped("s1", "SWORD", "k1", "WEAPON");
    PlayerItem::SetData(sword);
    // pAtk 10 + 25, a quarter of the hits critical at 1.5x: 45.7 x 1.125.
    EXPECT_EQ(ItemPower(*knight), 51);
    // The piece alone: its flat pAtk 25; its critical chance means nothing without a wearer.
    EXPECT_EQ(ItemPower(*sword), 25);
    EXPECT_EQ(ItemPower(*Item("x", "NO_SUCH_ITEM")), 0);
}

}  // namespace
}  // namespace vantorra::player
