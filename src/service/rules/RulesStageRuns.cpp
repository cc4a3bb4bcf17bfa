// Stage runs: opening a battle session (stamina is spent), finishing it (rating and rewards),
// revives and reward videos.
#include <algorithm>

#include "data/BaseItem.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "engine/Guid.h"
#include "engine/Random.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::service {

using player::PlayerItem;
using Code = GameServiceErrorCode;

// Opens a battle in a fixed order: login token, stage, stamina, then the battle record. The stage
// is checked before stamina, so an unknown stage id costs the player nothing. The lambda captures
// the parameters by reference, so Complete has to run it before this method returns.
void RulesGameService::DoStartStage(const std::string& playerId, const std::string& loginToken,
                                    const std::string& stageDataId,
                                    ResultCallback<StartStageResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<StartStageResult> {
        const data::GameDatabase& database = RulesDatabase();
        auto player = GetPlayerByLoginToken(playerId, loginToken);
        if (!player) return Fail<StartStageResult>(Code::INVALID_LOGIN_TOKEN);
        const data::BaseStage* stage = nullptr;
        if (!database.Stages().TryGet(stageDataId, stage) || stage == nullptr) {
            return Fail<StartStageResult>(Code::INVALID_STAGE_DATA);
        }
        // Sessions opened and never finished go first, even when the stamina check then fails.
        Store().DeleteUnfinishedBattles(playerId);
        // Checks and spends in one call, so a failure here leaves no battle behind. A battle is
        // inserted only once its stamina has been paid.
        if (!DecreasePlayerStamina(*player, database.stageStamina, stage->requireStamina)) {
            return Fail<StartStageResult>(Code::NOT_ENOUGH_STAGE_STAMINA);
        }
        player::PlayerBattle battle;
        battle.SetId(engine::NewGuid());
        battle.SetPlayerId(playerId);
        battle.SetDataId(stageDataId);
        // The session is a separate GUID from the battle's id. It is the value handed to the
        // client, and the calls that report turns and finish the stage find the battle by it
        // together with the player id.
        battle.SetSession(engine::NewGuid());
        // This value marks the battle as open. Both DoFinishStage and DoReportStageTurns refuse a
        // battle whose result is anything else.
        battle.SetBattleResult(BATTLE_RESULT_NONE);
        Store().InsertBattle(battle);
        CountQuests(playerId, data::QuestKind::PlayBattles);
        auto result = std::make_shared<StartStageResult>();
        // Read after the decrease, so the client receives what is left rather than what it had.
        result->stamina = GetStamina(playerId, database.stageStamina.id);
        result->session = battle.Session();
        return result;
    });
}

// Closes an open battle. The result and rating are stored for a win or a loss, but quests,
// experience, currency, drops and star goals follow only for a win, and those that depend on the
// stage's content only while that stage still exists. Each reward is both stored and added to the
// result, so the client can update itself without another query.
void RulesGameService::DoFinishStage(const std::string& playerId, const std::string& loginToken,
                                     const std::string& session, uint16_t battleResult,
                                     int deadCharacters, ResultCallback<FinishStageResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<FinishStageResult> {
        const data::GameDatabase& database = RulesDatabase();
        auto player = GetPlayerByLoginToken(playerId, loginToken);
        // The lookup is skipped without a player, and the token is tested first below, so a bad
        // login reports INVALID_LOGIN_TOKEN and not a missing session.
        auto battle = player ? Store().FindBattleBySession(playerId, session) : nullptr;
        if (!player) return Fail<FinishStageResult>(Code::INVALID_LOGIN_TOKEN);
        // A recorded result cannot be finished again: one win would otherwise pay out forever.
        if (!battle || battle->BattleResult() != BATTLE_RESULT_NONE) {
            return Fail<FinishStageResult>(Code::INVALID_BATTLE_SESSION);
        }
        // Only party members can die: a count outside 0..(the party's size) is read as the
        // nearest count that can happen, so the rating stays within 1..3 for a win.
        const auto slots = battleResult == BATTLE_RESULT_WIN
                               ? Store().ListFormationSlots(playerId, player->SelectedFormation())
                               : Records<player::PlayerFormation>{};
        // Empty slots stay in the formation list, so the party's size is the number of slots
        // holding an item. For anything but a win the list is empty and the count is 0.
        const auto filled = std::count_if(slots.begin(), slots.end(),
                                          [](const auto& slot) { return !slot->ItemId().empty(); });
        const int dead = std::clamp(deadCharacters, 0, static_cast<int>(filled));
        // Each death costs one star, but a win keeps at least one. With four heroes, 0 dead gives
        // 3, 1 gives 2, 2 gives 1, and 4 gives max(-1, 1) = 1. Anything but a win rates 0.
        const int rating = battleResult == BATTLE_RESULT_WIN ? std::max(3 - dead, 1) : 0;
        battle->SetBattleResult(battleResult);
        battle->SetRating(rating);
        // Stored before any reward is paid, because the stored result is what makes a second
        // finish of the same session fail.
        Store().UpdateBattleResult(*battle);

        auto result = std::make_shared<FinishStageResult>();
        result->rating = rating;
        if (battleResult != BATTLE_RESULT_WIN) return result;
        CountQuests(playerId, data::QuestKind::WinBattles);
        if (rating == 3) CountQuests(playerId, data::QuestKind::ClearStageThreeStars);
        // The stage left the content since the session began: the win is recorded, but there is
        // nothing left to pay out.
        const data::BaseStage* stage = nullptr;
        if (!database.Stages().TryGet(battle->DataId(), stage) || stage == nullptr) return result;

        result->rewardPlayerExp = stage->rewardPlayerExp;
        player->SetExp(AddGrant(player->Exp(), stage->rewardPlayerExp));
        StorePlayer(*player);
        result->player = player;

        // The divisor is either the filled slots or all slots listed, depending on the variant.
        // With 100 experience, five slots and three heroes, each hero gets 100 / 3 = 33 in the
        // first case and 100 / 5 = 20 in the second. The remainder of the integer division is not
        // paid.
        const auto shares = variant_.shareExpOverFilledSlots ? filled : static_cast<long>(slots.size());
        // An empty formation gives zero shares, and the test keeps the division below from
        // dividing by zero.
        if (shares > 0) {
            const int share = stage->rewardCharacterExp / static_cast<int>(shares);
            result->rewardCharacterExp = share;
            for (const auto& slot : slots) {
                if (slot->ItemId().empty()) continue;
                auto item = Store().FindItem(slot->ItemId());
                // A slot may name an item the store no longer has. Its share is lost rather than
                // split again among the others, since the share was fixed before the loop.
                if (!item) continue;
                item->SetExp(AddGrant(item->Exp(), share));
                Store().UpdateItem(*item);
                result->updateItems.push_back(item);
            }
        }

        auto softCurrency = GetCurrency(playerId, database.softCurrency.id);
        // A minimum above the maximum is read as the two swapped, never as a negative reward.
        const int low = std::min(stage->randomSoftCurrencyMinAmount, stage->randomSoftCurrencyMaxAmount);
        const int high = std::max(stage->randomSoftCurrencyMinAmount, stage->randomSoftCurrencyMaxAmount);
        // With a stored minimum of 50 and maximum of 20, the draw is made from 20 to 50. The same
        // amount is added to the balance and reported as the reward.
        const int softAmount = engine::Random::Range(low, high);
        softCurrency->SetAmount(AddGrant(softCurrency->Amount(), softAmount));
        Store().UpdateCurrency(*softCurrency);
        result->updateCurrencies.push_back(softCurrency);
        result->rewardSoftCurrency = softAmount;
        GrantCurrencies(playerId, stage->rewardCurrencies, result->updateCurrencies);

        for (const auto& drop : stage->rewardItems) {
            if (drop.item == nullptr) continue;
            // Each drop is drawn on its own, so one win can pay several drops or none. A draw
            // equal to the rate still pays.
            if (engine::Random::Value() > drop.randomRate) continue;
            // Fresh lists for each drop: reusing them would copy the items of earlier drops into
            // the result again.
            Records<PlayerItem> createItems, updateItems;
            GrantItems(playerId, drop.item->Id(), drop.amount, createItems, updateItems);
            for (const auto& created : createItems) {
                // A granted item goes into two lists: rewardItems shows everything the win
                // dropped, while createItems and updateItems tell the client which records are new
                // and which changed.
                result->rewardItems.push_back(created);
                result->createItems.push_back(created);
            }
            for (const auto& updated : updateItems) {
                result->rewardItems.push_back(updated);
                result->updateItems.push_back(updated);
            }
        }
        // Must be asked before HelperClearStage runs, so that the answer describes the player's
        // record as it was before this win.
        const bool firstClear = Store().FindClearStage(playerId, stage->Id()) == nullptr;
        result->clearStage = HelperClearStage(playerId, stage->Id(), rating);
        // Comes last because it reads the clear record just placed in the result and adds its star
        // goals to it. It gets the clamped death count, not the client's number.
        PayStarGoals(playerId, *stage, *battle, dead, firstClear, slots, *result);
        return result;
    });
}

// Charges the revive price in hard currency and returns the new balance. It touches no battle
// record; the characters themselves are not changed here.
void RulesGameService::DoReviveCharacters(const std::string& playerId, const std::string& loginToken,
                                          ResultCallback<CurrencyResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<CurrencyResult> {
        const data::GameDatabase& database = RulesDatabase();
        if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<CurrencyResult>(Code::INVALID_LOGIN_TOKEN);
        auto hardCurrency = GetCurrency(playerId, database.hardCurrency.id);
        // A balance equal to the price is enough: 30 against a price of 30 passes and leaves 0.
        // The test comes before the subtraction, so a refused revive changes nothing.
        if (hardCurrency->Amount() < database.revivePrice) {
            return Fail<CurrencyResult>(Code::NOT_ENOUGH_HARD_CURRENCY);
        }
        hardCurrency->SetAmount(hardCurrency->Amount() - database.revivePrice);
        Store().UpdateCurrency(*hardCurrency);
        auto result = std::make_shared<CurrencyResult>();
        result->updateCurrencies.push_back(hardCurrency);
        return result;
    });
}

// Pays a fixed 200 hard currency for a valid login. Unlike DoFinishRewardVideo, it takes no amount
// from the client.
void RulesGameService::DoRewardVideo2(const std::string& playerId, const std::string& loginToken,
                                      ResultCallback<CurrencyResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<CurrencyResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken)) return Fail<CurrencyResult>(Code::INVALID_LOGIN_TOKEN);
        auto hardCurrency = GetCurrency(playerId, RulesDatabase().hardCurrency.id);
        hardCurrency->SetAmount(AddGrant(hardCurrency->Amount(), 200));
        Store().UpdateCurrency(*hardCurrency);
        auto result = std::make_shared<CurrencyResult>();
        result->updateCurrencies.push_back(hardCurrency);
        return result;
    });
}

// Adds an amount of hard currency and reports the difference between the balance after and before,
// instead of echoing the amount requested.
void RulesGameService::DoFinishRewardVideo(const std::string& playerId, const std::string& loginToken,
                                           int amount,
                                           ResultCallback<FinishRewardVideoResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<FinishRewardVideoResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken)) {
            return Fail<FinishRewardVideoResult>(Code::INVALID_LOGIN_TOKEN);
        }
        auto hardCurrency = GetCurrency(playerId, RulesDatabase().hardCurrency.id);
        // The amount comes from the client: a negative one adds nothing, and the result says
        // what really landed.
        const int before = hardCurrency->Amount();
        hardCurrency->SetAmount(AddGrant(before, amount));
        Store().UpdateCurrency(*hardCurrency);
        auto result = std::make_shared<FinishRewardVideoResult>();
        // Widened to 64 bits before subtracting, so the difference of two int balances cannot
        // overflow on the way. From a balance of 100, a request of -50 leaves 100 and reports 0.
        result->rewardHardCurrency = static_cast<int>(int64_t{hardCurrency->Amount()} - before);
        result->updateCurrencies.push_back(hardCurrency);
        return result;
    });
}

}  // namespace vantorra::service
