// Currency, stamina and formation kinds: the small records the database keeps by value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Attribute.h"
#include "data/BattleTactics.h"
#include "data/PresentationRef.h"
#include "localisation/LanguageManager.h"

namespace vantorra::data {

struct Currency {
    std::string id;
    IconRef icon;
    // Its name in the current language ("CURRENCY_<id>_TITLE"), else the id.
    std::string LocalTitle() const { return app::LocalisedText("CURRENCY", id, "TITLE", id); }
    // What a new player starts with.
    int startAmount = 0;
    // Whether the manage scene's header shows the player's amount of it. The soft and hard
    // currency are shown unless their content says otherwise; a further currency only when its
    // content asks for it.
    bool showInHeader = false;

    std::string ToJson() const;
};

// An amount of a currency, named by id (a reward of a stage or a package).
struct CurrencyAmount {
    std::string currency;
    int amount = 0;

    // Empty text for no currency or nothing to give, so lists drop the entry.
    std::string ToJson() const;
};

enum class StaminaUnit : int16_t { Seconds = 0, Minutes = 1, Hours = 2, Days = 3 };

struct Stamina {
    std::string id;
    IconRef icon;
    // Maximum stamina by player level, evaluated with the database's playerMaxLevel.
    Int32Attribute maxAmountTable;
    StaminaUnit recoverUnit = StaminaUnit::Seconds;
    // How many recoverUnits one point of stamina takes to come back.
    int recoverDuration = 0;

    std::string ToJson() const;
};

struct Formation {
    // Every formation has the same row of slots, positions 0 to kSlotCount - 1: the formation
    // screens show that many and a battle places that many.
    static constexpr int kSlotCount = 5;

    std::string id;
    std::string title;
    IconRef icon;
    // The row of each slot, by position; slots past the list stand in no row.
    std::vector<BattleRow> rows;
    BattleRow RowOf(int position) const {
        return position >= 0 && position < static_cast<int>(rows.size())
                   ? rows[static_cast<size_t>(position)]
                   : BattleRow::None;
    }
    // The title in the current language ("FORMATION_<id>_TITLE"), else as authored.
    std::string LocalTitle() const { return app::LocalisedText("FORMATION", id, "TITLE", title); }

    std::string ToJson() const;
};

}  // namespace vantorra::data
