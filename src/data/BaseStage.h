// A stage: stamina cost, rewards, the stages it unlocks and its previews. The turn-based kind with
// waves of foes is Stage.h; running a stage is the service's and the battle's.
#pragma once

#include <string>
#include <vector>

#include "data/BaseGameData.h"
#include "data/Currency.h"
#include "data/ItemAmount.h"
#include "data/PresentationRef.h"
#include "data/PreviewItem.h"
#include "data/StarGoal.h"

namespace vantorra::data {

class BaseStage : public BaseGameData {
public:
    const char* TextKind() const override { return "STAGE"; }
    std::string stageNumber;
    // The chapter the stage is listed under; empty: the part of stageNumber before "-" (see
    // ChapterId). The title is shown on the chapter's tab; empty: "Chapter <id>".
    std::string chapter;
    std::string chapterTitle;
    IconRef icon;
    int requireStamina = 0;
    int randomSoftCurrencyMinAmount = 0;
    int randomSoftCurrencyMaxAmount = 0;
    int rewardPlayerExp = 0;
    // Shared among the slots of the player's selected formation on a win.
    int rewardCharacterExp = 0;
    std::vector<ItemDrop> rewardItems;
    // Granted on a win besides the soft currency.
    std::vector<CurrencyAmount> rewardCurrencies;
    // Granted with the first win of the stage only.
    std::vector<CurrencyAmount> firstClearRewardCurrencies;
    // At most kMaxStarGoals, in shown order; a pack without them rewards wins as before.
    std::vector<StarGoal> starGoals;
    // Playable once this stage is cleared.
    std::vector<const BaseStage*> unlockStages;

    // `chapter` when given; else "1" for stage number "1-3", and a number without a dash (or, with
    // no number, the id) is a chapter of its own.
    std::string ChapterId() const;

    // The foes to preview, each (character, level) once; none for a stage without foes.
    virtual std::vector<PreviewItem> GetCharacters() const { return {}; }
    // Each droppable item once, amount 1, at the place of its first drop (chances not shown).
    virtual std::vector<PreviewItem> GetRewardItems() const;
    virtual std::string ToJson() const;

protected:
    explicit BaseStage(std::string id) : BaseGameData(std::move(id)) {}
};

}  // namespace vantorra::data
