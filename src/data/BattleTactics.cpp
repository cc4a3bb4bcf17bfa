// Rows, threat and elements as authored; see BattleTactics.h.
#include "data/BattleTactics.h"

#include "localisation/LanguageManager.h"

namespace vantorra::data {

std::string_view BattleRowName(BattleRow row) {
    switch (row) {
        case BattleRow::Front:
            return "front";
        case BattleRow::Back:
            return "back";
        case BattleRow::None:
            break;
    }
    return "";
}

float RowTable::ThreatOf(BattleRow row) const {
    if (row == BattleRow::Front && frontThreat) return *frontThreat;
    if (row == BattleRow::Back && backThreat) return *backThreat;
    return 1;
}

bool RowTable::Any() const {
    return (frontThreat && *frontThreat != 1) || (backThreat && *backThreat != 1);
}

ElementRates ElementTable::Rates(std::string_view attacker, std::string_view defender) const {
    if (attacker.empty() || defender.empty()) return {};
    for (const ElementAdvantage& advantage : advantages) {
        if (advantage.attacker == attacker && advantage.defender == defender)
            return {advantage.damageRate, advantage.hitRate};
    }
    return {};
}

std::string ElementTable::Title(std::string_view id) const {
    std::string authored(id);
    for (const ElementInfo& element : elements) {
        if (element.id == id && !element.title.empty()) authored = element.title;
    }
    return app::LocalisedText("ELEMENT", id, "TITLE", authored);
}

}  // namespace vantorra::data
