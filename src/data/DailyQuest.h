// Daily quests and the login calendar: what content asks of a day's play and what it pays. The
// rules that count progress and pay the rewards live in src/service/rules/RulesQuests.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Currency.h"

namespace vantorra::data {

// What a quest counts. Each is counted by the service operation that does it, never by the client.
enum class QuestKind : int16_t {
    WinBattles = 0,        // a stage finished with a win
    ClearStageThreeStars,  // a win rated 3
    LevelUpItems,          // an item levelled up
    EvolveItems,           // an item evolved
    OpenLootBoxes,         // a loot box pack bought
    PlayBattles,           // a stage started (stamina spent)
};

struct DailyQuest {
    std::string id;
    std::string title;
    QuestKind kind = QuestKind::WinBattles;
    // How many times the day's play must do it.
    int target = 1;
    std::vector<CurrencyAmount> rewardCurrencies;
};

// One day of the login calendar: the n-th day in a row the player comes back is paid day n.
struct LoginCalendarDay {
    std::vector<CurrencyAmount> rewardCurrencies;
};

struct DailyQuests {
    // The hour (local service time) at which a new day begins: quests start over, the calendar
    // may be claimed again.
    int dayTurnHour = 0;
    std::vector<DailyQuest> quests;
    // Empty: no calendar. After its last day it starts again at its first.
    std::vector<LoginCalendarDay> loginCalendar;

    // The quest of that id, or nullptr.
    const DailyQuest* Find(const std::string& id) const {
        for (const DailyQuest& quest : quests) {
            if (quest.id == id) return &quest;
        }
        return nullptr;
    }
};

}  // namespace vantorra::data
