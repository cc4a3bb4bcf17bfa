// The default English texts, in the order translators see them.
#include "localisation/DefaultLocale.h"

#include "localisation/GameText.h"

namespace vantorra::app {

namespace {

// Builds the list in two parts: the literal table, then entries appended below, some of which need
// a finished table to read from. Keep each key once: LanguageManager::Start lets a later duplicate
// overwrite the earlier, while textOf stops at the first. The {n} marks are filled by position, so
// a reworded text must keep their numbers, though it may reorder or repeat them as
// CONFIRM_LOOT_BOX does with {3}. A key with no entry here, such as LANGUAGE_NAME, enters the live
// table only if the fallback language brings it; otherwise ChangeLanguage files its text with the
// definition texts, where GetText does not look.
std::vector<DefaultLocale::Entry> BuildDefaultTexts() {
    std::vector<DefaultLocale::Entry> texts = {
        {GameText::TITLE_INFO_DIALOG, "Info"},
        {GameText::TITLE_ERROR_DIALOG, "Error"},
        {GameText::TITLE_PROFILE_NAME_DIALOG, "Vantorra"},
        {GameText::CONTENT_PROFILE_NAME_DIALOG, "Enter your King name"},
        {GameText::PLACE_HOLDER_PROFILE_NAME, "Enter King name..."},
        {GameText::TITLE_SOFT_CURRENCY, "Gold(s)"},
        {GameText::TITLE_HARD_CURRENCY, "Gem(s)"},
        {GameText::TITLE_STAGE_STAMINA, "Stamina"},
        {GameText::COMBAT_MISS, "Miss"},
        {GameText::BATTLE_OUT_OF_TURNS, "Out of turns"},
        {GameText::STAR_GOAL_WIN, "Win"},
        {GameText::STAR_GOAL_LOSE_NO_HERO, "No hero lost"},
        {GameText::STAR_GOAL_WITHIN_TURNS, "In {0} turns"},
        {GameText::STAR_GOAL_WITH_ROLE, "With a {0}"},
        {GameText::STAR_FIRST_CLEAR, "First clear"},
        {GameText::STAR_CHEST, "Star chest"},
        {GameText::STAR_CHEST_OPEN, "Open"},
        {GameText::STAR_CHEST_OPENED, "Opened"},
        {"TEXT_REVIVE_PRICE", "Revive: {0} {1} (you have {2})"},
        {"TEXT_REVIVE_SHORT", "Revive needs {0} {1}; you have {2}"},
        {"TEXT_RESTART_COST", "Restart: {0} {1}"},
        {"TEXT_RESTART_SHORT", "Restart needs {0} {1}; you have {2}"},
        {GameText::TITLE_LEVEL, "Level"},
        {GameText::TITLE_COLLECT_EXP, "Collect Exp"},
        {GameText::TITLE_EVOLVE_PRICE, "Evolve Price"},
        {GameText::TITLE_NEXT_EXP, "Next Exp"},
        {GameText::TITLE_REQUIRE_EXP, "Require Exp"},
        {GameText::TITLE_PRICE, "Price"},
        {GameText::TITLE_REWARD_EXP, "Reward Exp"},
        {GameText::TITLE_LEVEL_UP_PRICE, "Level Up Price"},
        {GameText::TITLE_EXP_MAX, "Max"},
        {GameText::TITLE_ATTRIBUTE_HP, "Hp"},
        {GameText::TITLE_ATTRIBUTE_PATK, "P.Atk"},
        {GameText::TITLE_ATTRIBUTE_PDEF, "P.Def"},
        {GameText::TITLE_ATTRIBUTE_MATK, "M.Atk"},
        {GameText::TITLE_ATTRIBUTE_MDEF, "M.Def"},
        {GameText::TITLE_ATTRIBUTE_SPD, "Speed"},
        {GameText::TITLE_ATTRIBUTE_EVA, "Evasion"},
        {GameText::TITLE_ATTRIBUTE_ACC, "Accuracy"},
        {GameText::TITLE_ATTRIBUTE_HP_RATE, "Hp Rate"},
        {GameText::TITLE_ATTRIBUTE_PATK_RATE, "P.Atk Rate"},
        {GameText::TITLE_ATTRIBUTE_PDEF_RATE, "P.Def Rate"},
        {GameText::TITLE_ATTRIBUTE_MATK_RATE, "M.Atk Rate"},
        {GameText::TITLE_ATTRIBUTE_MDEF_RATE, "M.Def Rate"},
        {GameText::TITLE_ATTRIBUTE_SPD_RATE, "Speed Rate"},
        {GameText::TITLE_ATTRIBUTE_EVA_RATE, "Evasion Rate"},
        {GameText::TITLE_ATTRIBUTE_ACC_RATE, "Accuracy Rate"},
        {GameText::TITLE_ATTRIBUTE_CRIT_CHANCE, "Critical Chance"},
        {GameText::TITLE_ATTRIBUTE_CRIT_DAMAGE_RATE, "Critical Damage Rate"},
        {GameText::TITLE_ATTRIBUTE_BLOCK_CHANCE, "Block Chance"},
        {GameText::TITLE_ATTRIBUTE_BLOCK_DAMAGE_RATE, "Block Damage Rate"},
        {GameText::TITLE_CONFIRM_DIALOG, "Please confirm"},
        {GameText::CONFIRM_SELL, "Sell {0} item(s) for {1} gold?\nYou have {2} gold, {3} after the sale."},
        {GameText::CONFIRM_LOOT_BOX, "Open {0} x{1} for {2} {3}?\nYou have {4} {3}, {5} after it."},
        {GameText::LOOT_BOX_GUARANTEE, "{0} guaranteed within {1} draws"},
        {GameText::LOOT_BOX_GUARANTEE_NEXT, "{0} guaranteed on the next draw"},
        {GameText::TOAST_SOLD, "Sold {0} item(s) for {1} gold"},
        {GameText::TOAST_EQUIPPED, "{0} equipped"},
        {GameText::TOAST_UNEQUIPPED, "{0} taken off"},
        {GameText::TOAST_LEVELLED, "{0} is now level {1}"},
        {GameText::TOAST_EVOLVED, "{0} evolved into {1}"},
        {GameText::TOAST_FRIEND_REQUEST_SENT, "Friend request sent to {0}"},
        {GameText::REASON_PICK_MATERIALS, "Pick heroes or gear to feed first."},
        {GameText::REASON_MAX_LEVEL, "Already at the top level."},
        {GameText::REASON_CANNOT_EVOLVE, "Reach the top level and own the materials to evolve."},
        {GameText::REASON_PICK_TO_SELL, "Pick the items to sell first."},
        {GameText::REASON_CANNOT_SELL, "This item cannot be sold."},
        {GameText::HINT_DOES_NOT_FIT, "{0} does not fit this slot; the lit slots fit it."},
        {GameText::FRIEND_PENDING, "Requested"},
        {GameText::TITLE_POWER, "Power"},
        {GameText::TITLE_ELEMENT, "Element: {0}"},
        {GameText::TITLE_TEAM_POWER, "Team power"},
        {GameText::FORMAT_HELPER_HERO, "{0}, level {1}, power {2}"},
        {GameText::STORE_CLOSED_PRICE, "Store closed"},
        {GameText::FORMAT_INFO, "{0}{1}"},
        {GameText::FORMAT_ATTRIBUTE, "{0}: {1}{2}"},
        {GameText::FORMAT_BONUS, "{0}{1}"},
        {"ERROR_EMPTY_USERNAME_OR_PASSWORD", "Username or password is empty"},
        {"ERROR_EXISTED_USERNAME", "Username is already used"},
        {"ERROR_INVALID_QUEST_DATA", "Invalid quest"},
        {"ERROR_QUEST_NOT_DONE", "The quest is not done yet"},
        {"ERROR_ALREADY_CLAIMED", "Already claimed today"},
        {"ERROR_EMPTY_PROFILE_NAME", "Name is empty"},
        {"ERROR_EXISTED_PROFILE_NAME", "Name is already used"},
        {"ERROR_INVALID_USERNAME_OR_PASSWORD", "Username or password is invalid"},
        {"ERROR_INVALID_LOGIN_TOKEN", "Invalid login token"},
        {"ERROR_INVALID_PLAYER_DATA", "Invalid player data"},
        {"ERROR_INVALID_PLAYER_ITEM_DATA", "Invalid player item data"},
        {"ERROR_INVALID_ITEM_DATA", "Invalid item data"},
        {"ERROR_INVALID_FORMATION_DATA", "Invalid formation data"},
        {"ERROR_INVALID_STAGE_DATA", "Invalid stage data"},
        {"ERROR_INVALID_LOOT_BOX_DATA", "Invalid loot box data"},
        {"ERROR_INVALID_IAP_PACKAGE_DATA", "Invalid IAP package data"},
        {"ERROR_INVALID_EQUIP_POSITION", "Invalid equip position"},
        {"ERROR_INVALID_BATTLE_SESSION", "Invalid battle session"},
        {"TEXT_START_NEEDS_TEAM", "Your team is empty: put a hero in it on the Formation tab"},
        {"TEXT_FORMATION_IS_BATTLE_TEAM",
         "This team now goes into battle, and it is empty: put a hero in it before you start a "
         "stage"},
    };
    // The "Not enough" texts are composed from the currency titles once, here; a language that
    // renames a currency must translate these keys as well.
    auto textOf = [&texts](const char* key) {
        // Scans from the front and compares characters, not pointers, because k is a std::string.
        // The lambda holds a reference to the vector itself, so it stays valid when the appends
        // below make the vector reallocate its entries.
        for (const auto& [k, v] : texts) {
            if (k == key) return v;
        }
        // An absent key gives an empty string, which would leave a composed text ending after "Not
        // enough ". The explicit std::string also gives both returns the same type, which the
        // lambda's deduced return type requires.
        return std::string();
    };
    // Becomes "Not enough Gold(s)". The title has to be in the table already, since it is looked
    // up at this moment and not when the text is shown.
    texts.emplace_back("ERROR_NOT_ENOUGH_SOFT_CURRENCY",
                       "Not enough " + textOf(GameText::TITLE_SOFT_CURRENCY));
    // Becomes "Not enough Gem(s)"; changing the default title above changes this text with it.
    texts.emplace_back("ERROR_NOT_ENOUGH_HARD_CURRENCY",
                       "Not enough " + textOf(GameText::TITLE_HARD_CURRENCY));
    // Names no currency, so there is no title to look up.
    texts.emplace_back("ERROR_NOT_ENOUGH_CURRENCY", "Not enough currency");
    // Becomes "Not enough Stamina", composed like the two currency texts above.
    texts.emplace_back("ERROR_NOT_ENOUGH_STAGE_STAMINA",
                       "Not enough " + textOf(GameText::TITLE_STAGE_STAMINA));
    // From here on the texts are plain literals again. Their place in this sequence still counts:
    // AddNewLanguage copies missing keys in this order, so a new entry put in the middle shifts
    // the keys after it in a newly generated list.
    texts.emplace_back("ERROR_NOT_ENOUGH_ITEMS", "Not enough items");
    // The short error text. REASON_CANNOT_EVOLVE is a separate key whose text tells the player
    // what evolving needs, so a translation has to cover both.
    texts.emplace_back("ERROR_CANNOT_EVOLVE", "Cannot evolve");
    texts.emplace_back("ERROR_NOT_AVAILABLE", "Services not available");
    texts.emplace_back("ERROR_INVALID_TURN_COUNT", "A battle takes at least one turn");
    texts.emplace_back("ERROR_INVALID_STAR_CHEST_DATA", "Unknown star chest");
    texts.emplace_back("ERROR_NOT_ENOUGH_STARS", "Not enough stars for this chest");
    // Differs from GameText::STAR_CHEST_OPENED only by its prefix: that key starts with TEXT_ and
    // reads "Opened", this one starts with ERROR_ and is a full sentence.
    texts.emplace_back("ERROR_STAR_CHEST_OPENED", "This chest is already open");
    texts.emplace_back("ERROR_UNKNOW", "Unknow Error");
    return texts;
}

}  // namespace

// Hands out a const reference to the one shared list. Language changes are written to
// LanguageManager's own table, never here, which is what lets Start go back to the defaults at any
// time. The reference stays valid until static objects are destroyed at exit.
const std::vector<DefaultLocale::Entry>& DefaultLocale::Texts() {
    // A function-local static is initialised on the first call, so the list is ready even for a
    // caller that runs during static initialisation. Since C++11 the language also makes
    // concurrent first calls wait for that one build.
    static const std::vector<Entry> texts = BuildDefaultTexts();
    return texts;
}

}  // namespace vantorra::app
