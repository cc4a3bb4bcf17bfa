// Star goals and chests: a stage's first win pays its first-clear reward, each star goal pays the
// first win that meets it, and a chapter's star chests open once its stages' goals add up to
// their stars. The battle reports only what the finish call cannot carry (the turns it took);
// the rules decide which goals were met.
#include <algorithm>
#include <set>

#include "data/BaseStage.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::service {

using Code = GameServiceErrorCode;

namespace {

// Decides one goal from the facts of the battle. Win needs no test of its own because
// DoFinishStage reaches the star goals only after a win. A kind outside the listed ones falls
// through the switch and counts as not met.
bool GoalMet(const data::StarGoal& goal, int deadHeroes, int turns,
             const std::set<std::string>& roles) {
    switch (goal.kind) {
        case data::StarGoalKind::Win:
            return true;
        case data::StarGoalKind::LoseNoHero:
            return deadHeroes == 0;
        case data::StarGoalKind::WithinTurns:
            // A battle that reported no turns has not shown it was quick enough.
            return turns >= 1 && turns <= goal.turns;
        case data::StarGoalKind::WithRole:
            // A goal without a role can never be met, so incomplete content does not hand out a
            // star.
            return !goal.role.empty() && roles.count(goal.role) != 0;
    }
    return false;
}

// Adds the amounts to `into`, one entry per currency.
void AddAmounts(std::vector<data::CurrencyAmount>& into,
                const std::vector<data::CurrencyAmount>& amounts) {
    for (const data::CurrencyAmount& amount : amounts) {
        // Entries without a currency or with nothing to add are dropped, so they never appear as a
        // reward line. Adding gold 5, gold 0 and gems 1 to a list holding gold 10 gives gold 15
        // and gems 1.
        if (amount.currency.empty() || amount.amount <= 0) continue;
        auto same = std::find_if(into.begin(), into.end(), [&](const data::CurrencyAmount& a) {
            return a.currency == amount.currency;
        });
        if (same == into.end()) {
            into.push_back(amount);
        } else {
            same->amount = AddGrant(same->amount, amount.amount);
        }
    }
}

}  // namespace

// Works out which goals this win met, pays those met for the first time, and stores the union with
// the earlier ones. Goals are kept as a bit mask in the clear record, where bit i stands for
// stage.starGoals[i]. Reordering a stage's goals in the content would therefore move stars already
// earned to other goals.
void RulesGameService::PayStarGoals(const std::string& playerId, const data::BaseStage& stage,
                                    const player::PlayerBattle& battle, int deadHeroes,
                                    bool firstClear, const Records<player::PlayerFormation>& team,
                                    FinishStageResult& result) {
    // The first-clear reward and all new goals are gathered here and granted once at the end, so a
    // currency paid by several of them is granted and reported as a single sum.
    std::vector<data::CurrencyAmount> paid;
    if (firstClear) {
        result.firstClear = true;
        AddAmounts(paid, stage.firstClearRewardCurrencies);
    }
    // The mask from earlier wins, read before it is changed below. Without a clear record it
    // counts as no goals met.
    const int before = result.clearStage ? result.clearStage->StarGoals() : 0;
    // The roles of the heroes the player's own team fought with, as the store holds them.
    std::set<std::string> roles;
    const data::GameDatabase& database = RulesDatabase();
    for (const auto& slot : team) {
        if (slot == nullptr || slot->ItemId().empty()) continue;
        auto item = Store().FindItem(slot->ItemId());
        // An item belonging to another player adds no role, so a WithRole goal has to be met by a
        // hero of the player's own.
        if (!item || item->PlayerId() != playerId) continue;
        const data::BaseItem* definition = nullptr;
        if (!database.Items().TryGet(item->DataId(), definition)) continue;
        // Items that are not characters fail the cast and are passed over, as are heroes without a
        // role.
        const auto* hero = dynamic_cast<const data::CharacterItem*>(definition);
        if (hero != nullptr && !hero->role.empty()) roles.insert(hero->role);
    }
    int met = 0;
    // The loop stops at kMaxStarGoals even if the content lists more, which bounds the bits used
    // in the mask. Goals beyond the limit are neither checked nor paid.
    for (size_t i = 0; i < stage.starGoals.size() && i < static_cast<size_t>(data::kMaxStarGoals);
         ++i) {
        const data::StarGoal& goal = stage.starGoals[i];
        if (!GoalMet(goal, deadHeroes, battle.Turns(), roles)) continue;
        met |= 1 << i;
        // A goal met again still sets its bit in `met`, so the client sees it, but it pays nothing
        // more.
        if ((before & (1 << i)) == 0) AddAmounts(paid, goal.rewardCurrencies);
    }
    result.starGoalsMet = met;
    // With goal 0 met earlier (mask 1) and goals 0 and 2 met now (mask 5), the new ones are 5 & ~1
    // = 4, and the stored mask becomes 1 | 5 = 5. A goal missed this time keeps its star.
    result.starGoalsNew = met & ~before;
    if (result.starGoalsNew != 0 && result.clearStage) {
        result.clearStage->SetStarGoals(before | met);
        Store().UpdateClearStage(*result.clearStage);
    }
    // Has to come before the move below, which takes the list's contents away.
    GrantCurrencies(playerId, paid, result.updateCurrencies);
    result.rewardStarCurrencies = std::move(paid);
}

// Adds up the stars from the stored goal masks on each call; no running total is kept. Clears of a
// stage that has left the content, or now belongs to another chapter, do not count. The stage's
// current number of goals is passed along with the mask.
int RulesGameService::ChapterStars(const std::string& playerId, const std::string& chapter) {
    const data::GameDatabase& database = RulesDatabase();
    int stars = 0;
    for (const auto& clear : Store().ListClearStages(playerId)) {
        const data::BaseStage* stage = nullptr;
        if (!database.Stages().TryGet(clear->DataId(), stage) || stage == nullptr) continue;
        if (stage->ChapterId() != chapter) continue;
        stars += data::CountStars(clear->StarGoals(), stage->starGoals.size());
    }
    return stars;
}

// Stores the turn count of an open battle for the WithinTurns goals. It has to arrive before
// DoFinishStage, which reads the count when it pays the goals. A later report for the same open
// battle replaces the earlier one.
void RulesGameService::DoReportStageTurns(const std::string& playerId,
                                          const std::string& loginToken, const std::string& session,
                                          int turns, ResultCallback<GameServiceResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<GameServiceResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken))
            return Fail<GameServiceResult>(Code::INVALID_LOGIN_TOKEN);
        auto battle = Store().FindBattleBySession(playerId, session);
        // A finished battle's goals are already decided.
        if (!battle || battle->BattleResult() != BATTLE_RESULT_NONE) {
            return Fail<GameServiceResult>(Code::INVALID_BATTLE_SESSION);
        }
        if (turns < 1) return Fail<GameServiceResult>(Code::INVALID_TURN_COUNT);
        battle->SetTurns(turns);
        Store().UpdateBattleTurns(*battle);
        return std::make_shared<GameServiceResult>();
    });
}

// Opens a chest once per player. The checks run from login to chest id to already opened to stars,
// so an opened chest is reported as such even if the chapter's stars have since dropped below its
// price. Stars are compared, not spent: opening one chest leaves them all for the next.
void RulesGameService::DoOpenStarChest(const std::string& playerId, const std::string& loginToken,
                                       const std::string& starChestId,
                                       ResultCallback<StarChestResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<StarChestResult> {
        const data::GameDatabase& database = RulesDatabase();
        auto player = GetPlayerByLoginToken(playerId, loginToken);
        if (!player) return Fail<StarChestResult>(Code::INVALID_LOGIN_TOKEN);
        const auto chest =
            std::find_if(database.starChests.begin(), database.starChests.end(),
                         [&](const data::StarChest& c) { return c.id == starChestId; });
        // An empty id is refused even if the content holds a chest without one.
        if (starChestId.empty() || chest == database.starChests.end()) {
            return Fail<StarChestResult>(Code::INVALID_STAR_CHEST_DATA);
        }
        if (player->HasOpenedStarChest(chest->id))
            return Fail<StarChestResult>(Code::STAR_CHEST_OPENED);
        if (ChapterStars(playerId, chest->chapter) < chest->stars) {
            return Fail<StarChestResult>(Code::NOT_ENOUGH_STARS);
        }
        const std::string& opened = player->OpenedStarChests();
        // Opened chests are kept as one comma-separated text: opening "b" after "a" gives "a,b". A
        // chest id must therefore not contain a comma.
        player->SetOpenedStarChests(opened.empty() ? chest->id : opened + "," + chest->id);
        // The chest is stored as opened before its reward is granted.
        StorePlayer(*player);
        auto result = std::make_shared<StarChestResult>();
        result->player = player;
        GrantCurrencies(playerId, chest->rewardCurrencies, result->updateCurrencies);
        // Merges repeated currencies for display, so a chest listing gold 5 twice reports gold 10.
        AddAmounts(result->rewardCurrencies, chest->rewardCurrencies);
        return result;
    });
}

}  // namespace vantorra::service
