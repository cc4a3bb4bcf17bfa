// The optional tactics of a pack: the rows a formation's slots stand in and how much threat each
// row draws from foes, and the elements with their advantages over each other. A pack without
// them leaves every row unnamed, every threat 1 and every element rate 1, so battles play as
// they always did. The battle reads these in src/battle/BattleTactics.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorra::data {

enum class BattleRow { None = 0, Front = 1, Back = 2 };
// "front", "back"; "" for none.
std::string_view BattleRowName(BattleRow row);

struct RowTable {
    // The weight of a character standing in the row when a foe draws its target at random; a
    // row without one (or no row) weighs 1.
    std::optional<float> frontThreat;
    std::optional<float> backThreat;

    float ThreatOf(BattleRow row) const;
    // Whether any row weighs other than 1: the skill card then tells how random strikes fall.
    bool Any() const;
};

struct ElementAdvantage {
    std::string attacker;
    std::string defender;
    // Multiply the damage of a strike and its chance to hit.
    float damageRate = 1;
    float hitRate = 1;
};

struct ElementRates {
    float damageRate = 1;
    float hitRate = 1;
    bool Plain() const { return damageRate == 1 && hitRate == 1; }
};

struct ElementInfo {
    std::string id;
    std::string title;
};

struct ElementTable {
    std::vector<ElementInfo> elements;
    std::vector<ElementAdvantage> advantages;

    // The rates of a strike by an `attacker` element on a `defender` one; plain for an element
    // left empty or a pair the table does not name.
    ElementRates Rates(std::string_view attacker, std::string_view defender) const;
    // The shown name: the language's "ELEMENT_<id>_TITLE", else the authored title, else the id.
    std::string Title(std::string_view id) const;
};

}  // namespace vantorra::data
