// Stage previews: each foe (character, level) once in first-seen order, and each drop once.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/Random.h"

namespace vantorra::data {
namespace {

using testing::ContentFixture;

struct Seen {
    std::string id;
    std::string dataId;
    int amount;
    int exp;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.id << "/" << s.dataId << " x" << s.amount << " exp " << s.exp;
}

std::vector<Seen> Summary(const std::vector<PreviewItem>& previews) {
    std::vector<Seen> out;
    for (const PreviewItem& p : previews) out.push_back({p.id, p.dataId, p.amount, p.exp});
    return out;
}

TEST(StagePreview, EachCharacterAndLevelOnceAtItsFirstPlace) {
    ContentFixture content;
    Stage& stage = *content.stage1;
    stage.waves = {
        StageWave{false,
                  {StageFoe{content.knight, 5}, StageFoe{nullptr, 9}, StageFoe{content.mage, 1}}},
        StageWave{false, {StageFoe{content.knight, 6}, StageFoe{content.knight, 5}}},
        // Its own foes are ignored: a wave with random foes takes one of the random groups.
        StageWave{true, {StageFoe{content.mage, 30}}},
    };
    stage.randomFoes = {
        StageRandomFoe{{StageFoe{content.mage, 2}}, 0},
        StageRandomFoe{{StageFoe{content.knight, 5}, StageFoe{content.mage, 3}}, 5}};
    // Experience puts each foe exactly at its level (100 per level in the fixture tier, maximum 5;
    // a level past the maximum stands at the maximum, but keeps its own entry).
    EXPECT_EQ(Summary(stage.GetCharacters()), (std::vector<Seen>{{"MAGE_2", "MAGE", 1, 100},
                                                                 {"KNIGHT_5", "KNIGHT", 1, 400},
                                                                 {"MAGE_3", "MAGE", 1, 200},
                                                                 {"MAGE_1", "MAGE", 1, 0},
                                                                 {"KNIGHT_6", "KNIGHT", 1, 400}}));
    EXPECT_EQ(stage.GetCharacters()[1].item, content.knight);
}

TEST(StagePreview, FoesWithoutATierStartFromNothing) {
    ContentFixture content;
    auto* wild = content.db.Create<CharacterItem>("WILD");
    content.stage2->randomFoes = {StageRandomFoe{{StageFoe{wild, 8}, StageFoe{wild, 0}}, 1}};
    EXPECT_EQ(Summary(content.stage2->GetCharacters()),
              (std::vector<Seen>{{"WILD_8", "WILD", 1, 0}, {"WILD_0", "WILD", 1, 0}}));
}

TEST(StagePreview, DropsOnceEachAtTheFirstPlaceWithAmountOne) {
    ContentFixture content;
    Stage& stage = *content.stage1;
    stage.rewardItems = {ItemDrop{{content.sword, 3}, 0.1f}, ItemDrop{{nullptr, 1}, 1},
                         ItemDrop{{content.knight, 1}, 0.5f}, ItemDrop{{content.sword, 7}, 1}};
    EXPECT_EQ(Summary(stage.GetRewardItems()),
              (std::vector<Seen>{{"SWORD", "SWORD", 1, 0}, {"KNIGHT", "KNIGHT", 1, 0}}));
    EXPECT_TRUE(content.stage2->GetRewardItems().empty());
}

TEST(StagePreview, AStageWithoutFoesPreviewsNothing) {
    ContentFixture content;
    Stage empty("EMPTY");
    EXPECT_TRUE(empty.GetCharacters().empty());
    EXPECT_EQ(empty.RandomFoes(engine::Random::Gameplay()), nullptr);
}

}  // namespace
}  // namespace vantorra::data
