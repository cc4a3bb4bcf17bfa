// Star goal texts.
#include "screens/StarGoalTexts.h"

#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "player/PlayerClearStage.h"
#include "screens/ResourceViews.h"

namespace vantorra::screens {

namespace {

// The language's text, or the English for a pack without languages.
std::string Text(const char* key, const char* english) {
    // An empty string is the only sign of a missing text, so an entry left blank in the language
    // table also shows the English.
    std::string text = app::LanguageManager::GetText(key);
    return text.empty() ? english : text;
}

}  // namespace

std::string StarGoalText(const data::StarGoal& goal) {
    using app::GameText;
    switch (goal.kind) {
        case data::StarGoalKind::Win:
            return Text(GameText::STAR_GOAL_WIN, "Win");
        case data::StarGoalKind::LoseNoHero:
            return Text(GameText::STAR_GOAL_LOSE_NO_HERO, "No hero lost");
        case data::StarGoalKind::WithinTurns:
            // The number goes in through {0}, so a translation can place it anywhere; turns = 14
            // with the English text gives "In 14 turns".
            return app::CompositeFormat(Text(GameText::STAR_GOAL_WITHIN_TURNS, "In {0} turns"),
                                        {std::to_string(goal.turns)});
        case data::StarGoalKind::WithRole:
            // A role is named by the language's "ROLE_<role>_TITLE", else as the content writes it.
            return app::CompositeFormat(
                Text(GameText::STAR_GOAL_WITH_ROLE, "With a {0}"),
                {app::LocalisedText("ROLE", goal.role, "TITLE", goal.role)});
    }
    // Reached only by a kind outside the cases above; StageGoalsText would then print the star
    // with no words after it.
    return {};
}

std::string RewardText(const std::vector<data::CurrencyAmount>& amounts) {
    std::string text;
    for (const data::CurrencyAmount& amount : amounts) {
        if (amount.currency.empty() || amount.amount <= 0) continue;
        // Tests the text built so far, not the position in the list, so a skipped first entry
        // leaves no leading comma.
        if (!text.empty()) text += ", ";
        text += "+" + app::FormatN0(amount.amount) + " " + CurrencyTitle(amount.currency);
    }
    return text;
}

std::string StageGoalsText(const data::BaseStage& stage, int metBits, bool cleared) {
    std::string text;
    auto line = [&text](const std::string& words, const std::string& reward) {
        if (!text.empty()) text += "\n";
        text += words;
        if (!reward.empty()) text += "  " + reward;
    };
    // Goals past kMaxStarGoals get no line, which also bounds the shift of metBits below.
    for (size_t i = 0; i < stage.starGoals.size() && i < static_cast<size_t>(data::kMaxStarGoals);
         ++i) {
        const data::StarGoal& goal = stage.starGoals[i];
        // Bit i belongs to starGoals[i], so reordering a stage's goals changes what a stored value
        // means. With metBits = 5 (binary 101) the first and third goals are met and the second
        // still shows its reward.
        const bool met = (metBits >> i) & 1;
        line((met ? "\u2605 " : "\u2606 ") + StarGoalText(goal),
             met ? "" : RewardText(goal.rewardCurrencies));
    }
    const std::string firstClear = RewardText(stage.firstClearRewardCurrencies);
    if (!cleared && !firstClear.empty()) {
        line(Text(app::GameText::STAR_FIRST_CLEAR, "First clear"), firstClear);
    }
    return text;
}

int StageGoalsMet(const data::BaseStage& stage, bool* cleared) {
    std::shared_ptr<player::PlayerClearStage> record;
    // A record that is found but null counts as not won, so record is never dereferenced when
    // empty.
    const bool won = player::PlayerClearStage::TryGetData(stage.Id(), record) && record;
    if (cleared != nullptr) *cleared = won;
    return won ? record->StarGoals() : 0;
}

}  // namespace vantorra::screens
