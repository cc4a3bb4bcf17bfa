// The item list orders: items in use first, then free ones, each by the key, largest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "player/PlayerItemSort.h"

namespace vantorra::player {
namespace {

using testing::PlayerTest;

// Sorts small lists in place by level, price, reward and attribute keys and compares the order of
// ids that results. Whether an item is in use comes from the player tables rather than the item
// alone, so formation slots and wearers are stored before sorting, while the sorted items
// themselves need not be. Ids turns a list into comparable text and shows a null entry as a
// marker, since the lists may hold such entries.
std::vector<std::string> Ids(const PlayerItemSort::List& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item == nullptr ? "(none)" : item->Id());
    return ids;
}

class ItemSort : public PlayerTest {};

TEST_F(ItemSort, InUseFirstThenFreeEachLargestFirst) {
    // Mages: TIER_RARE, 10 experience a level.
    PlayerFormation::SetData(Slot("p1", "A", 0, "used2"));
    // Level 2 in use goes ahead of levels 12 and 9 that are free: use decides before the key.
    PlayerItemSort::List items{Item("free9", "MAGE", 80), Item("used2", "MAGE", 10),
                               Item("free12", "MAGE", 110)};
    PlayerItemSort::SortLevel(items);
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"used2", "free12", "free9"}));

    // Worn equipment is in use too, and a slot of another player counts as well.
    PlayerItem::SetData(Item("k1", "KNIGHT"));
    PlayerFormation::SetData(Slot("p2", "A", 0, "theirs"));
    PlayerItemSort::List more{Item("free1", "MAGE", 0),  nullptr,
                              Equipped("worn", "SWORD", "k1", "WEAPON"),
                              Item("theirs", "MAGE", 0), Item("free5", "MAGE", 40)};
    // The null entry goes in front. The two items in use are both level 1 and keep their input
    // order.
    PlayerItemSort::SortLevel(more);
    EXPECT_EQ(Ids(more),
              (std::vector<std::string>{"(none)", "worn", "theirs", "free5", "free1"}));
}

TEST_F(ItemSort, PricesAndExperienceAsKeys) {
    // The sword sells for a fixed 77; knights by level (10 .. 50).
    PlayerItemSort::List items{Item("k1", "KNIGHT", 0), Item("s1", "SWORD", 0),
                               Item("k5", "KNIGHT", 400)};
    PlayerItemSort::SortSellPrice(items);
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"s1", "k5", "k1"}));

    // Without the flag the sword would reward 100 from its tier, the same as k1.
    content.sword->useFixRewardExp = true;
    content.sword->fixRewardExp = 1;
    PlayerItemSort::SortRewardExp(items);
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"k5", "k1", "s1"}));
}

TEST_F(ItemSort, EachAttributeKeyOrdersByItsOwnField) {
    // Knight level 1: hp 107 (base 7), pAtk 10. Sword level 1: pAtk 25. Shield: pDef 30.
    using Sort = void (*)(PlayerItemSort::List&);
    const struct {
        const char* name;
        Sort sort;
        std::vector<std::string> order;
    } cases[] = {
        {"hp", PlayerItemSort::SortHp, {"k", "s", "h"}},
        {"pAtk", PlayerItemSort::SortPAtk, {"s", "k", "h"}},
        {"pDef", PlayerItemSort::SortPDef, {"h", "k", "s"}},
    };
    for (const auto& c : cases) {
        // Ties matter here: sword and shield both have 0 hp and keep their input order, so the
        // list is built anew per case.
        PlayerItemSort::List items{Item("k", "KNIGHT"), Item("s", "SWORD"), Item("h", "SHIELD")};
        c.sort(items);
        EXPECT_EQ(Ids(items), c.order) << c.name;
    }
    content.knight->attributes.mAtk = testing::Curve(3, 3);
    content.knight->attributes.mDef = testing::Curve(4, 4);
    content.knight->attributes.spd = testing::Curve(5, 5);
    content.knight->attributes.eva = testing::Curve(6, 6);
    content.knight->attributes.acc = testing::Curve(7, 7);
    for (Sort sort : {PlayerItemSort::SortMAtk, PlayerItemSort::SortMDef, PlayerItemSort::SortSpd,
                      PlayerItemSort::SortEva, PlayerItemSort::SortAcc}) {
        // The sword has 0 in these five fields and starts in front, so it takes a real comparison
        // to move the knight ahead.
        PlayerItemSort::List items{Item("s", "SWORD"), Item("k", "KNIGHT")};
        sort(items);
        EXPECT_EQ(Ids(items), (std::vector<std::string>{"k", "s"}));
    }
}

TEST_F(ItemSort, ARecordWithoutAttributesGoesLastOfItsGroup) {
    PlayerFormation::SetData(Slot("p1", "A", 0, "ghostInUse"));
    PlayerItemSort::List items{Item("ghost", "NO_SUCH_ITEM"), Item("k", "KNIGHT"),
                               Item("ghostInUse", "NO_SUCH_ITEM"), Item("s", "SWORD")};
    // No attributes ranks below attributes of 0: ghost starts ahead of the sword, whose hp is 0,
    // and still ends behind it. Being in use lifts ghostInUse over both items with attributes.
    PlayerItemSort::SortHp(items);
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"ghostInUse", "k", "s", "ghost"}));
}

}  // namespace
}  // namespace vantorra::player
