// Which stages a player may play: the ones open from the start, and the ones a cleared stage
// unlocks, for that player only.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "player/Player.h"
#include "player/PlayerClearStage.h"

namespace vantorra::player {
namespace {

using testing::PlayerTest;

class StageUnlock : public PlayerTest {
protected:
    static void Clear(const std::string& playerId, const std::string& stageId) {
        auto cleared = std::make_shared<PlayerClearStage>();
        cleared->SetPlayerId(playerId);
        cleared->SetDataId(stageId);
        cleared->SetBestRating(3);
        PlayerClearStage::SetData(cleared);
    }
};

TEST_F(StageUnlock, StartStagesAreOpenToEveryoneClearedOrNot) {
    EXPECT_TRUE(PlayerClearStage::IsUnlock("p1", *content.stage1));
    EXPECT_TRUE(PlayerClearStage::IsUnlock("anyone", *content.stage1));
    Clear("p1", "STAGE_1");
    EXPECT_TRUE(PlayerClearStage::IsUnlock("p1", *content.stage1));
}

TEST_F(StageUnlock, ClearingAStageOpensTheStagesItListsForThatPlayer) {
    EXPECT_FALSE(PlayerClearStage::IsUnlock("p1", *content.stage2));
    Clear("p1", "STAGE_1");
    EXPECT_TRUE(PlayerClearStage::IsUnlock("p1", *content.stage2));
    EXPECT_FALSE(PlayerClearStage::IsUnlock("p2", *content.stage2));
    // One step at a time: STAGE_3 needs STAGE_2 cleared (its list also holds an empty entry).
    EXPECT_FALSE(PlayerClearStage::IsUnlock("p1", *content.stage3));
    Clear("p1", "STAGE_2");
    EXPECT_TRUE(PlayerClearStage::IsUnlock("p1", *content.stage3));

    // Stages are matched by id, so a stage object that is not the database's answers the same.
    data::Stage lookalike("STAGE_2");
    EXPECT_TRUE(PlayerClearStage::IsUnlock("p1", lookalike));
}

TEST_F(StageUnlock, TheCurrentPlayerFormAndNoDatabase) {
    Clear("p1", "STAGE_1");
    EXPECT_FALSE(PlayerClearStage::IsUnlock(*content.stage2));  // nobody is current
    Player::SetCurrentPlayerId("p1");
    EXPECT_TRUE(PlayerClearStage::IsUnlock(*content.stage2));
    std::shared_ptr<PlayerClearStage> record;
    ASSERT_TRUE(PlayerClearStage::TryGetData("STAGE_1", record));
    EXPECT_EQ(record->BestRating(), 3);

    data::GameDatabase::SetCurrent(nullptr);
    EXPECT_FALSE(PlayerClearStage::IsUnlock(*content.stage1));
    EXPECT_FALSE(PlayerClearStage::IsUnlock(*content.stage2));
}

}  // namespace
}  // namespace vantorra::player
