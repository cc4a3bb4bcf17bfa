// The text keys of the localisation table (texts in DefaultLocale.cpp, lookups in LanguageManager).
#pragma once

namespace vantorra::app {

// Each constant is its key without the leading "TEXT_"; the error codes of the service are their
// own keys and are declared with the service.
struct GameText {
    // The keys below spell their prefix out in full, so changing this constant would not change
    // them.
    static constexpr const char* TEXT_PREFIX = "TEXT_";
    static constexpr const char* VALUE_PREFIX = "VALUE_";
    // Starts the keys of FORMAT_INFO, FORMAT_ATTRIBUTE, FORMAT_BONUS and the two number
    // separators. FORMAT_HELPER_HERO is different: its key starts with TEXT_.
    static constexpr const char* FORMAT_PREFIX = "FORMAT_";

    // The string, not the constant's name, is what a language's dataList is matched against.
    // Changing a string here means changing it in every translation too, or the translated text no
    // longer finds its entry in the live table.
    static constexpr const char* TITLE_INFO_DIALOG = "TEXT_TITLE_INFO_DIALOG";
    static constexpr const char* TITLE_ERROR_DIALOG = "TEXT_TITLE_ERROR_DIALOG";
    static constexpr const char* TITLE_PROFILE_NAME_DIALOG = "TEXT_TITLE_PROFILE_NAME_DIALOG";
    static constexpr const char* CONTENT_PROFILE_NAME_DIALOG = "TEXT_CONTENT_PROFILE_NAME_DIALOG";
    static constexpr const char* PLACE_HOLDER_PROFILE_NAME = "TEXT_PLACE_HOLDER_PROFILE_NAME";
    // DefaultLocale also builds the "Not enough Gold(s)" error from this title's default text. A
    // translated title does not reach that error, which has its own key.
    static constexpr const char* TITLE_SOFT_CURRENCY = "TEXT_TITLE_SOFT_CURRENCY";
    static constexpr const char* TITLE_HARD_CURRENCY = "TEXT_TITLE_HARD_CURRENCY";
    // Its default text, like the two currency titles, is reused in a "Not enough" error.
    static constexpr const char* TITLE_STAGE_STAMINA = "TEXT_TITLE_STAGE_STAMINA";
    static constexpr const char* COMBAT_MISS = "TEXT_COMBAT_MISS";
    // The lose screen's reason when a battle reaches its turn limit.
    static constexpr const char* BATTLE_OUT_OF_TURNS = "TEXT_BATTLE_OUT_OF_TURNS";
    // A stage's star goals, its first-clear reward and its chapter's star chests.
    static constexpr const char* STAR_GOAL_WIN = "TEXT_STAR_GOAL_WIN";
    // The default reads "No hero lost", so the goal is met by losing none.
    static constexpr const char* STAR_GOAL_LOSE_NO_HERO = "TEXT_STAR_GOAL_LOSE_NO_HERO";
    // {0} is the turn limit: 10 gives "In 10 turns".
    static constexpr const char* STAR_GOAL_WITHIN_TURNS = "TEXT_STAR_GOAL_WITHIN_TURNS";
    // {0} is the role's name, placed after "With a".
    static constexpr const char* STAR_GOAL_WITH_ROLE = "TEXT_STAR_GOAL_WITH_ROLE";
    static constexpr const char* STAR_FIRST_CLEAR = "TEXT_STAR_FIRST_CLEAR";
    static constexpr const char* STAR_CHEST = "TEXT_STAR_CHEST";
    // The default is "Open", against "Opened" for STAR_CHEST_OPENED; the two keys differ by two
    // letters and are easy to swap.
    static constexpr const char* STAR_CHEST_OPEN = "TEXT_STAR_CHEST_OPEN";
    static constexpr const char* STAR_CHEST_OPENED = "TEXT_STAR_CHEST_OPENED";
    static constexpr const char* TITLE_LEVEL = "TEXT_TITLE_LEVEL";
    static constexpr const char* TITLE_COLLECT_EXP = "TEXT_TITLE_COLLECT_EXP";
    static constexpr const char* TITLE_EVOLVE_PRICE = "TEXT_TITLE_EVOLVE_PRICE";
    static constexpr const char* TITLE_NEXT_EXP = "TEXT_TITLE_NEXT_EXP";
    static constexpr const char* TITLE_REQUIRE_EXP = "TEXT_TITLE_REQUIRE_EXP";
    static constexpr const char* TITLE_PRICE = "TEXT_TITLE_PRICE";
    static constexpr const char* TITLE_REWARD_EXP = "TEXT_TITLE_REWARD_EXP";
    static constexpr const char* TITLE_LEVEL_UP_PRICE = "TEXT_TITLE_LEVEL_UP_PRICE";
    // The default is just "Max", with no mention of experience.
    static constexpr const char* TITLE_EXP_MAX = "TEXT_TITLE_EXP_MAX";
    // The attribute titles can be passed as the key to LanguageManager::FormatAttribute, which
    // looks the title up itself: with the default texts, a value of 120 and a bonus of 15 give
    // "Hp: 120+15".
    static constexpr const char* TITLE_ATTRIBUTE_HP = "TEXT_TITLE_ATTRIBUTE_HP";
    static constexpr const char* TITLE_ATTRIBUTE_PATK = "TEXT_TITLE_ATTRIBUTE_PATK";
    static constexpr const char* TITLE_ATTRIBUTE_PDEF = "TEXT_TITLE_ATTRIBUTE_PDEF";
    static constexpr const char* TITLE_ATTRIBUTE_MATK = "TEXT_TITLE_ATTRIBUTE_MATK";
    static constexpr const char* TITLE_ATTRIBUTE_MDEF = "TEXT_TITLE_ATTRIBUTE_MDEF";
    static constexpr const char* TITLE_ATTRIBUTE_SPD = "TEXT_TITLE_ATTRIBUTE_SPD";
    static constexpr const char* TITLE_ATTRIBUTE_EVA = "TEXT_TITLE_ATTRIBUTE_EVA";
    static constexpr const char* TITLE_ATTRIBUTE_ACC = "TEXT_TITLE_ATTRIBUTE_ACC";
    // The rate titles are keys apart from the flat ones above. The title holds no percent sign;
    // that comes from the asPercent argument of the format functions.
    static constexpr const char* TITLE_ATTRIBUTE_HP_RATE = "TEXT_TITLE_ATTRIBUTE_HP_RATE";
    static constexpr const char* TITLE_ATTRIBUTE_PATK_RATE = "TEXT_TITLE_ATTRIBUTE_PATK_RATE";
    static constexpr const char* TITLE_ATTRIBUTE_PDEF_RATE = "TEXT_TITLE_ATTRIBUTE_PDEF_RATE";
    static constexpr const char* TITLE_ATTRIBUTE_MATK_RATE = "TEXT_TITLE_ATTRIBUTE_MATK_RATE";
    static constexpr const char* TITLE_ATTRIBUTE_MDEF_RATE = "TEXT_TITLE_ATTRIBUTE_MDEF_RATE";
    static constexpr const char* TITLE_ATTRIBUTE_SPD_RATE = "TEXT_TITLE_ATTRIBUTE_SPD_RATE";
    static constexpr const char* TITLE_ATTRIBUTE_EVA_RATE = "TEXT_TITLE_ATTRIBUTE_EVA_RATE";
    static constexpr const char* TITLE_ATTRIBUTE_ACC_RATE = "TEXT_TITLE_ATTRIBUTE_ACC_RATE";
    static constexpr const char* TITLE_ATTRIBUTE_CRIT_CHANCE = "TEXT_TITLE_ATTRIBUTE_CRIT_CHANCE";
    static constexpr const char* TITLE_ATTRIBUTE_CRIT_DAMAGE_RATE =
        "TEXT_TITLE_ATTRIBUTE_CRIT_DAMAGE_RATE";
    static constexpr const char* TITLE_ATTRIBUTE_BLOCK_CHANCE = "TEXT_TITLE_ATTRIBUTE_BLOCK_CHANCE";
    static constexpr const char* TITLE_ATTRIBUTE_BLOCK_DAMAGE_RATE =
        "TEXT_TITLE_ATTRIBUTE_BLOCK_DAMAGE_RATE";

    // The management screens' questions, toasts and reasons.
    static constexpr const char* TITLE_CONFIRM_DIALOG = "TEXT_TITLE_CONFIRM_DIALOG";
    // {0} items sold, {1} gold received, {2} gold owned now, {3} gold afterwards: selling 3 items
    // for 150 while owning 200 shows 350 last. The default text holds a line break.
    static constexpr const char* CONFIRM_SELL = "TEXT_CONFIRM_SELL";
    // {0} the box, {1} the count, {2} the price, {3} the currency, {4} the amount owned, {5} what
    // is left: 500 owned and a price of 300 leave 200. The default uses {3} twice.
    static constexpr const char* CONFIRM_LOOT_BOX = "TEXT_CONFIRM_LOOT_BOX";
    // A loot box's promise: {0} the tier's title, {1} the draws left at most.
    static constexpr const char* LOOT_BOX_GUARANTEE = "TEXT_LOOT_BOX_GUARANTEE";
    // Takes only {0}, the tier's title. The wording itself says when, where LOOT_BOX_GUARANTEE
    // would read "within 1 draws".
    static constexpr const char* LOOT_BOX_GUARANTEE_NEXT = "TEXT_LOOT_BOX_GUARANTEE_NEXT";
    // {0} is the number of items and {1} the gold, the same first two places as in CONFIRM_SELL.
    static constexpr const char* TOAST_SOLD = "TEXT_TOAST_SOLD";
    static constexpr const char* TOAST_EQUIPPED = "TEXT_TOAST_EQUIPPED";
    static constexpr const char* TOAST_UNEQUIPPED = "TEXT_TOAST_UNEQUIPPED";
    // {0} is what was levelled and {1} the level it has now.
    static constexpr const char* TOAST_LEVELLED = "TEXT_TOAST_LEVELLED";
    // {0} is the name before evolving and {1} the name after.
    static constexpr const char* TOAST_EVOLVED = "TEXT_TOAST_EVOLVED";
    static constexpr const char* TOAST_FRIEND_REQUEST_SENT = "TEXT_TOAST_FRIEND_REQUEST_SENT";
    static constexpr const char* REASON_PICK_MATERIALS = "TEXT_REASON_PICK_MATERIALS";
    static constexpr const char* REASON_MAX_LEVEL = "TEXT_REASON_MAX_LEVEL";
    static constexpr const char* REASON_CANNOT_EVOLVE = "TEXT_REASON_CANNOT_EVOLVE";
    static constexpr const char* REASON_PICK_TO_SELL = "TEXT_REASON_PICK_TO_SELL";
    static constexpr const char* REASON_CANNOT_SELL = "TEXT_REASON_CANNOT_SELL";
    static constexpr const char* HINT_DOES_NOT_FIT = "TEXT_HINT_DOES_NOT_FIT";
    static constexpr const char* FRIEND_PENDING = "TEXT_FRIEND_PENDING";
    static constexpr const char* TITLE_POWER = "TEXT_TITLE_POWER";
    // "Element: {0}", beside a hero's power where the hero has one.
    static constexpr const char* TITLE_ELEMENT = "TEXT_ELEMENT";
    static constexpr const char* TITLE_TEAM_POWER = "TEXT_TITLE_TEAM_POWER";
    // {0} the name, {1} the level, {2} the power, giving for example "Ann, level 5, power 300".
    static constexpr const char* FORMAT_HELPER_HERO = "TEXT_FORMAT_HELPER_HERO";
    static constexpr const char* STORE_CLOSED_PRICE = "TEXT_STORE_CLOSED_PRICE";

    // The FORMAT_ prefix is added to a name that already starts with FORMAT_, hence the doubled
    // word. The default "{0}{1}" puts nothing between title and number, so any separator has to
    // come from the text.
    static constexpr const char* FORMAT_INFO = "FORMAT_FORMAT_INFO";
    // A language's number separators (the English file's "," and "."); absent keys keep those.
    static constexpr const char* FORMAT_NUMBER_GROUP = "FORMAT_NUMBER_GROUP";
    // Like the group separator, this key has no default text in DefaultLocale.
    static constexpr const char* FORMAT_NUMBER_DECIMAL = "FORMAT_NUMBER_DECIMAL";
    // The name a language is listed under in the picker, written in that language.
    static constexpr const char* LANGUAGE_NAME = "TEXT_LANGUAGE_NAME";
    // {0} is the title, {1} the value and {2} the bonus. FormatAttribute passes {2} with its sign,
    // or empty for a bonus of 0, so the text should not add a plus of its own.
    static constexpr const char* FORMAT_ATTRIBUTE = "FORMAT_FORMAT_ATTRIBUTE";
    // {0} is the sign and {1} the number without it.
    static constexpr const char* FORMAT_BONUS = "FORMAT_FORMAT_BONUS";
};

}  // namespace vantorra::app
