// Daily quests and the login calendar: the service counts what the player's operations do, starts
// every count over when the day turns on the service clock, and pays a reward once a day on a
// claim. Nothing the client says is counted.
//
// How a day is told: the service clock's ticks, less the content's dayTurnHour, divided into
// whole days. With dayTurnHour 4, 03:59 on the 2nd still belongs to the 1st's quests, and 04:00
// begins the 2nd's. A quest record keeps the day its count belongs to: a count of an earlier day
// is read as 0 and unclaimed, and a record of a later day (the clock was set back) is left as it
// is, so turning the clock back can never reopen a reward already paid.
//
// The calendar's record (id player::PlayerQuest::kLoginCalendarId) keeps the day last claimed and
// which calendar day that was: a claim the next day pays the calendar's next day, a claim after a
// missed day starts the calendar over at its first, and after its last day it starts over too.
#include <algorithm>

#include "data/GameDatabase.h"
#include "engine/Device.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::service {

using player::PlayerQuest;
using Code = GameServiceErrorCode;

namespace {

constexpr int64_t kTicksPerHour = int64_t{3600} * engine::kTicksPerSecond;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

int64_t DayOf(int64_t ticks, int dayTurnHour) {
    const int64_t shifted = ticks - dayTurnHour * kTicksPerHour;
    return shifted >= 0 ? shifted / kTicksPerDay : -((-shifted + kTicksPerDay - 1) / kTicksPerDay);
}

int64_t Today(const data::DailyQuests& daily) {
    return DayOf(engine::Device::NowTicks(), daily.dayTurnHour);
}

// The quest's record as it stands today; `stored` says whether the store holds it already.
std::shared_ptr<PlayerQuest> TodayRecord(PlayerStore& store, const std::string& playerId,
                                         const std::string& questId, int64_t today, bool& stored) {
    auto record = store.FindQuest(playerId, questId);
    stored = record != nullptr;
    if (!record) {
        record = std::make_shared<PlayerQuest>();
        record->SetPlayerId(playerId);
        record->SetDataId(questId);
        record->SetDay(today);
    } else if (record->Day() < today) {
        record->SetDay(today);
        record->SetProgress(0);
        record->SetClaimed(false);
    }
    return record;
}

void Keep(PlayerStore& store, const PlayerQuest& record, bool stored) {
    if (stored) {
        store.UpdateQuest(record);
    } else {
        store.InsertQuest(record);
    }
}

struct LoginState {
    // The calendar day a claim pays now (claimable) or the one paid last (not).
    int day = 0;
    bool claimable = false;
};

LoginState LoginStateOf(const PlayerQuest* record, int64_t today, int calendarDays) {
    if (calendarDays <= 0) return {};
    if (record == nullptr) return {1, true};
    const int last = std::clamp(record->Progress(), 1, calendarDays);
    if (record->Day() >= today) return {last, false};
    if (record->Day() == today - 1) return {last % calendarDays + 1, true};
    return {1, true};
}

}  // namespace

void RulesGameService::CountQuests(const std::string& playerId, data::QuestKind kind, int times) {
    const data::DailyQuests& daily = RulesDatabase().dailyQuests;
    const int64_t today = Today(daily);
    for (const data::DailyQuest& quest : daily.quests) {
        if (quest.kind != kind) continue;
        bool stored = false;
        auto record = TodayRecord(Store(), playerId, quest.id, today, stored);
        // The count stops at the target: it only has to say "done".
        const int counted = std::min(AddGrant(record->Progress(), times), quest.target);
        if (stored && counted == record->Progress() && record->Day() == today) continue;
        record->SetProgress(counted);
        Keep(Store(), *record, stored);
    }
}

void RulesGameService::DoGetQuestList(const std::string& playerId, const std::string& loginToken,
                                      ResultCallback<QuestListResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<QuestListResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken))
            return Fail<QuestListResult>(Code::INVALID_LOGIN_TOKEN);
        const data::DailyQuests& daily = RulesDatabase().dailyQuests;
        const int64_t today = Today(daily);
        auto result = std::make_shared<QuestListResult>();
        for (const data::DailyQuest& quest : daily.quests) {
            bool stored = false;
            result->list.push_back(TodayRecord(Store(), playerId, quest.id, today, stored));
        }
        const auto login = Store().FindQuest(playerId, PlayerQuest::kLoginCalendarId);
        const LoginState state =
            LoginStateOf(login.get(), today, static_cast<int>(daily.loginCalendar.size()));
        result->loginDay = state.day;
        result->loginClaimable = state.claimable;
        result->nextDayTurn = ((today + 1) * kTicksPerDay + daily.dayTurnHour * kTicksPerHour) /
                              engine::kTicksPerMillisecond;
        return result;
    });
}

void RulesGameService::DoClaimQuestReward(const std::string& playerId,
                                          const std::string& loginToken, const std::string& questId,
                                          ResultCallback<CurrencyResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<CurrencyResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken))
            return Fail<CurrencyResult>(Code::INVALID_LOGIN_TOKEN);
        const data::DailyQuests& daily = RulesDatabase().dailyQuests;
        const data::DailyQuest* quest = daily.Find(questId);
        if (quest == nullptr) return Fail<CurrencyResult>(Code::INVALID_QUEST_DATA);
        bool stored = false;
        auto record = TodayRecord(Store(), playerId, quest->id, Today(daily), stored);
        if (record->Claimed()) return Fail<CurrencyResult>(Code::ALREADY_CLAIMED);
        if (record->Progress() < quest->target) return Fail<CurrencyResult>(Code::QUEST_NOT_DONE);
        record->SetClaimed(true);
        Keep(Store(), *record, stored);
        auto result = std::make_shared<CurrencyResult>();
        GrantCurrencies(playerId, quest->rewardCurrencies, result->updateCurrencies);
        return result;
    });
}

void RulesGameService::DoClaimLoginReward(const std::string& playerId,
                                          const std::string& loginToken,
                                          ResultCallback<CurrencyResult> onFinish) {
    Complete(onFinish, [&]() -> std::shared_ptr<CurrencyResult> {
        if (!GetPlayerByLoginToken(playerId, loginToken))
            return Fail<CurrencyResult>(Code::INVALID_LOGIN_TOKEN);
        const data::DailyQuests& daily = RulesDatabase().dailyQuests;
        if (daily.loginCalendar.empty()) return Fail<CurrencyResult>(Code::NOT_AVAILABLE);
        const int64_t today = Today(daily);
        auto record = Store().FindQuest(playerId, PlayerQuest::kLoginCalendarId);
        const LoginState state =
            LoginStateOf(record.get(), today, static_cast<int>(daily.loginCalendar.size()));
        if (!state.claimable) return Fail<CurrencyResult>(Code::ALREADY_CLAIMED);
        const bool stored = record != nullptr;
        if (!record) {
            record = std::make_shared<PlayerQuest>();
            record->SetPlayerId(playerId);
            record->SetDataId(PlayerQuest::kLoginCalendarId);
        }
        record->SetDay(today);
        record->SetProgress(state.day);
        record->SetClaimed(true);
        Keep(Store(), *record, stored);
        auto result = std::make_shared<CurrencyResult>();
        GrantCurrencies(playerId, daily.loginCalendar[state.day - 1].rewardCurrencies,
                        result->updateCurrencies);
        return result;
    });
}

}  // namespace vantorra::service
