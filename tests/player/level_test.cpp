// Level from experience for players and owned items: the tables, the maximum level and the
// experience beyond it, the cache and what makes it recalculate, and records standing at a level.
#include <climits>

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "data/ILevel.h"
#include "player/Player.h"

namespace vantorra::player {
namespace {

using testing::Curve;
using testing::PlayerTest;

// Feeds total experience to players and owned items and checks the level and the leftover that
// come out. Both walk a table that says what each level costs, the player's from the current
// database and an item's from the tier of its definition, and keep the result until the
// experience, the item id or the current database changes. Several tests therefore read a level
// first, change one of these, and read again. LevelCase is one row: experience in, level and
// experience collected within that level out.
struct LevelCase {
    int exp;
    int level;
    int collectExp;
};

class PlayerLevel : public PlayerTest {};

// 250 pays for levels 1 and 2 and leaves 50 at level 3. At level 10 nothing more is spent, so 5000
// - 900 = 4100 stays collected.
TEST_F(PlayerLevel, FollowsThePlayerTableUpToTheMaximumLevel) {
    // playerMaxLevel 10, 100 per level.
    const LevelCase cases[] = {
        {0, 1, 0},     {99, 1, 99},   {100, 2, 0},     {250, 3, 50},
        {899, 9, 99},  {900, 10, 0},  {5000, 10, 4100},
    };
    Player player;
    for (const LevelCase& c : cases) {
        player.SetExp(c.exp);
        EXPECT_EQ(player.Level(), c.level) << "exp " << c.exp;
        EXPECT_EQ(player.CollectExp(), c.collectExp) << "exp " << c.exp;
        EXPECT_EQ(player.NextExp(), 100) << "exp " << c.exp;
        EXPECT_EQ(player.MaxLevel(), 10);
    }
    // The last row left the player at 5000 experience; what is still required stops at 0 instead
    // of going to -4000.
    EXPECT_EQ(data::LevelExpExtention::RequireExp(player), 0);  // 4,100 collected of 100
}

TEST_F(PlayerLevel, RecalculatesWhenTheExperienceOrTheDatabaseChanges) {
    Player player;
    player.SetExp(250);
    // This read fills the cache, without which the next one would prove no recalculation.
    ASSERT_EQ(player.Level(), 3);
    player.SetExp(350);
    EXPECT_EQ(player.Level(), 4);
    EXPECT_EQ(player.CollectExp(), 50);

    testing::GameContent other;
    other.db.playerExpTable = Curve(50, 50);
    data::GameDatabase::SetCurrent(&other.db);
    // 350 at 50 a level pays for seven levels exactly. The experience did not change, so the new
    // database alone must drop the cached 4.
    EXPECT_EQ(player.Level(), 8);
    EXPECT_EQ(player.CollectExp(), 0);

    data::GameDatabase::SetCurrent(nullptr);
    EXPECT_EQ(player.Level(), 1);
    EXPECT_EQ(player.CollectExp(), 0);
    EXPECT_EQ(player.NextExp(), 0);
    EXPECT_EQ(player.MaxLevel(), 1);

    // Also keeps the current database from pointing at other once it goes out of scope.
    data::GameDatabase::SetCurrent(&content.db);
    EXPECT_EQ(player.Level(), 4);
}

TEST_F(PlayerLevel, AMaximumLevelBelowTwoKeepsLevelOneWithEverythingCollected) {
    for (int maxLevel : {1, 0, -3}) {
        content.db.playerMaxLevel = maxLevel;
        Player player;
        player.SetExp(1234);
        EXPECT_EQ(player.Level(), 1) << maxLevel;
        EXPECT_EQ(player.CollectExp(), 1234) << maxLevel;
        // Never "level 1 of 0": the maximum is at least the level.
        EXPECT_EQ(player.MaxLevel(), 1) << maxLevel;
    }
}

class ItemLevel : public PlayerTest {};

TEST_F(ItemLevel, FollowsTheTierTableUpToItsMaximumLevel) {
    // TIER_COMMON: maxLevel 5, 100 per level.
    const LevelCase cases[] = {
        {0, 1, 0}, {99, 1, 99}, {100, 2, 0}, {399, 4, 99}, {400, 5, 0}, {450, 5, 50},
    };
    const auto knight = Item("k", "KNIGHT");
    for (const LevelCase& c : cases) {
        knight->SetExp(c.exp);
        EXPECT_EQ(knight->Level(), c.level) << "exp " << c.exp;
        EXPECT_EQ(knight->CollectExp(), c.collectExp) << "exp " << c.exp;
        EXPECT_EQ(knight->NextExp(), 100) << "exp " << c.exp;
        EXPECT_EQ(knight->MaxLevel(), 5);
        EXPECT_EQ(knight->IsReachMaxLevel(), c.level == 5) << "exp " << c.exp;
    }
}

TEST_F(ItemLevel, WithoutADefinitionOrTierTheItemIsLevelOneOfOne) {
    data::CharacterItem tierless("TIERLESS");
    content.db.items.push_back(&tierless);
    // Setup is run again because the item list changed after the fixture's own call.
    content.db.Setup();
    for (const char* dataId : {"TIERLESS", "NO_SUCH_ITEM", ""}) {
        const auto item = Item("x", dataId, 5000);
        EXPECT_EQ(item->Level(), 1) << dataId;
        // Unlike a player held at level 1, an item without a table collects nothing, whatever its
        // 5000 experience.
        EXPECT_EQ(item->CollectExp(), 0) << dataId;
        EXPECT_EQ(item->NextExp(), 0) << dataId;
        EXPECT_EQ(item->MaxLevel(), 1) << dataId;
    }
    data::GameDatabase::SetCurrent(nullptr);
    EXPECT_EQ(Item("k", "KNIGHT", 250)->Level(), 1);
}

TEST_F(ItemLevel, ChangingTheItemOrTheDatabaseRecalculates) {
    const auto item = Item("k", "KNIGHT", 250);
    ASSERT_EQ(item->Level(), 3);
    ASSERT_NE(item->ItemData(), nullptr);
    // As the evolve preview does: the same experience read against the new item's tier
    // (TIER_RARE, 10 per level, maxLevel 20).
    item->SetDataId("PALADIN");
    EXPECT_EQ(item->ItemData(), content.paladin);
    // Nineteen steps of 10 reach level 20 for 190, leaving 60 of the 250.
    EXPECT_EQ(item->Level(), 20);
    EXPECT_EQ(item->CollectExp(), 60);
    EXPECT_EQ(item->MaxLevel(), 20);

    testing::GameContent other;
    other.rare->expTable = Curve(100, 100);
    data::GameDatabase::SetCurrent(&other.db);
    // Both databases hold a PALADIN, so a cached definition would show up here as the wrong
    // pointer.
    EXPECT_EQ(item->ItemData(), other.paladin);
    EXPECT_EQ(item->Level(), 3);
    data::GameDatabase::SetCurrent(nullptr);
    EXPECT_EQ(item->ItemData(), nullptr);
    EXPECT_EQ(item->Level(), 1);
}

TEST_F(ItemLevel, ATierOfMaximumLevelZeroStillCountsOneAsTheMaximum) {
    content.common->maxLevel = 0;
    const auto item = Item("k", "KNIGHT", 700);
    EXPECT_EQ(item->Level(), 1);
    EXPECT_EQ(item->MaxLevel(), 1);
    // The maximum is raised to 1 and the item stands on it, which is what bars the level up.
    EXPECT_TRUE(item->IsReachMaxLevel());
    EXPECT_FALSE(item->CanLevelUp());
}

TEST_F(ItemLevel, CreateActorItemWithLevelStandsExactlyAtThatLevel) {
    const struct {
        int level;
        int exp;
        int expectLevel;
        int collectExp;
    } cases[] = {
        {3, 200, 3, 0}, {1, 0, 1, 0}, {0, 0, 1, 0}, {-2, 0, 1, 0}, {5, 400, 5, 0},
        // Nothing stands beyond the maximum, however high the level asked for.
        {7, 400, 5, 0}, {INT_MAX, 400, 5, 0},
    };
    for (const auto& c : cases) {
        // The experience is the sum of the levels below the one asked for, 100 + 100 for level 3,
        // with the level held between 1 and the tier's 5.
        const auto foe = PlayerItem::CreateActorItemWithLevel(*content.knight, c.level);
        EXPECT_EQ(foe->DataId(), "KNIGHT");
        EXPECT_EQ(foe->Exp(), c.exp) << "level " << c.level;
        EXPECT_EQ(foe->Level(), c.expectLevel) << "level " << c.level;
        EXPECT_EQ(foe->CollectExp(), c.collectExp) << "level " << c.level;
        EXPECT_TRUE(foe->Id().empty());
        EXPECT_FALSE(PlayerItem::DataMap().Contains(foe->Id()));
    }
    data::CharacterItem tierless("TIERLESS");
    EXPECT_EQ(PlayerItem::CreateActorItemWithLevel(tierless, 9)->Exp(), 0);
}

TEST_F(ItemLevel, StagePreviewEntriesBecomeRecordsAtTheirLevel) {
    content.stage1->waves = {data::StageWave{false, {data::StageFoe{content.mage, 4}}}};
    const auto previews = content.stage1->GetCharacters();
    ASSERT_EQ(previews.size(), 1u);
    const auto foe = PlayerItem::CreateFromPreview(previews[0]);
    // The id joins data id and level, so previews of one foe at different levels stay apart.
    EXPECT_EQ(foe->Id(), "MAGE_4");
    EXPECT_EQ(foe->DataId(), "MAGE");
    EXPECT_EQ(foe->Amount(), 1);
    EXPECT_EQ(foe->Level(), 4);
}

}  // namespace
}  // namespace vantorra::player
