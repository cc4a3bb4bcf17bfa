// Reading the day's quests and the login calendar (the game settings' "dailyQuests"); the rules
// that count and pay them are in src/service/rules/RulesQuests.cpp.
#include <set>

#include "data/loader/PackBuilder.h"

namespace vantorra::data::loader {

namespace {

const EnumNames<QuestKind> kQuestKinds = {
    {"WinBattles", QuestKind::WinBattles},
    {"ClearStageThreeStars", QuestKind::ClearStageThreeStars},
    {"LevelUpItems", QuestKind::LevelUpItems},
    {"EvolveItems", QuestKind::EvolveItems},
    {"OpenLootBoxes", QuestKind::OpenLootBoxes},
    {"PlayBattles", QuestKind::PlayBattles},
};

// The login calendar is kept under this id beside the quests, so no quest may take it.
constexpr const char* kReservedQuestId = "LOGIN_CALENDAR";

}  // namespace

// Fills db->dailyQuests from one settings object. A value that is not a usable object ends the
// read with the defaults left as they are. Quests keep the order of the pack, and each refused
// entry is skipped on its own, so the others still load.
void PackBuilder::ReadDailyQuests(const Node& node) {
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    DailyQuests& daily = db->dailyQuests;
    reader.Int("dayTurnHour", daily.dayTurnHour, 0, 23, "an hour of the day is 0 to 23");
    std::set<std::string> seen;
    for (const Node& entry : reader.Field("quests").Entries()) {
        ObjectReader questReader(entry);
        if (!questReader.Valid()) continue;
        DailyQuest quest;
        // Without an id a quest can be neither checked against the others nor kept, so the entry
        // is dropped before its other fields are read.
        if (!questReader.RequiredText("id", quest.id)) continue;
        questReader.Text("title", quest.title, kMaxTitleCharacters);
        if (questReader.Required("kind")) questReader.Enum("kind", quest.kind, kQuestKinds);
        questReader.Int("target", quest.target, 1, INT_MAX, "a quest asks for at least 1");
        ReadCurrencyAmounts(questReader.Field("rewardCurrencies"), quest.rewardCurrencies);
        // The reserved id is refused before the duplicate check, so it never enters `seen`: two
        // quests with that id give two errors and no duplicate warning.
        if (quest.id == kReservedQuestId) {
            questReader.Field("id").Error("the quest id \"" + quest.id +
                                          "\" is taken by the login calendar");
            continue;
        }
        // insert() answers false in `second` when the id is already there. With ids "a", "b", "a"
        // the third entry is warned about and dropped, and the first "a" stays.
        if (!seen.insert(quest.id).second) {
            questReader.Field("id").Warning("duplicate quest id \"" + quest.id +
                                            "\"; the first one is used");
            continue;
        }
        daily.quests.push_back(std::move(quest));
    }
    for (const Node& entry : reader.Field("loginCalendar").Entries()) {
        ObjectReader dayReader(entry);
        if (!dayReader.Valid()) continue;
        LoginCalendarDay day;
        ReadCurrencyAmounts(dayReader.Field("rewardCurrencies"), day.rewardCurrencies);
        // A day without rewards is still added, so the days after it keep their place in the
        // calendar.
        daily.loginCalendar.push_back(std::move(day));
    }
}

}  // namespace vantorra::data::loader
