// The keys of the game's own scenes' texts (buttons, prompts, headings). Their English is in the
// content pack's language-eng.json, beside the translations.
#pragma once

#include <vector>

namespace vantorra::scenes {

// Names the language keys as constants, so that a misspelt key fails to compile instead of looking
// up a text that is not there. Each value is the constant's own name with TEXT_ in front. Scene
// code passes a constant to a text helper, often with an English default beside it, or asks
// LanguageManager for the text directly. The constants are plain character pointers: compare them
// by content, not with ==. C++ cannot list a struct's members by itself, so a key added here has
// to be added to what Keys() returns as well.
struct SceneTexts {
    static constexpr const char* TAP_TO_START = "TEXT_TAP_TO_START";
    static constexpr const char* GAME_SUBTITLE = "TEXT_GAME_SUBTITLE";
    static constexpr const char* TITLE_LOGIN_DIALOG = "TEXT_TITLE_LOGIN_DIALOG";
    static constexpr const char* TITLE_REGISTER_DIALOG = "TEXT_TITLE_REGISTER_DIALOG";
    static constexpr const char* USERNAME = "TEXT_USERNAME";
    static constexpr const char* PASSWORD = "TEXT_PASSWORD";
    static constexpr const char* LOGIN = "TEXT_LOGIN";
    static constexpr const char* REGISTER = "TEXT_REGISTER";
    static constexpr const char* REGISTER_OR_LOGIN = "TEXT_REGISTER_OR_LOGIN";
    static constexpr const char* GUEST_LOGIN = "TEXT_GUEST_LOGIN";
    static constexpr const char* CREATE_ACCOUNT = "TEXT_CREATE_ACCOUNT";
    static constexpr const char* BACK = "TEXT_BACK";
    static constexpr const char* OK = "TEXT_OK";
    static constexpr const char* NO = "TEXT_NO";
    static constexpr const char* CANCEL = "TEXT_CANCEL";
    static constexpr const char* LOADING = "TEXT_LOADING";
    static constexpr const char* LOGOUT = "TEXT_LOGOUT";
    static constexpr const char* TITLE_REWARD_ITEMS = "TEXT_TITLE_REWARD_ITEMS";
    static constexpr const char* WELCOME = "TEXT_WELCOME";
    static constexpr const char* MANAGE_HINT = "TEXT_MANAGE_HINT";
    // The manage scene.
    static constexpr const char* NAV_HOME = "TEXT_NAV_HOME";
    static constexpr const char* NAV_HEROES = "TEXT_NAV_HEROES";
    static constexpr const char* NAV_EQUIPMENT = "TEXT_NAV_EQUIPMENT";
    static constexpr const char* NAV_FORMATION = "TEXT_NAV_FORMATION";
    static constexpr const char* NAV_SHOP = "TEXT_NAV_SHOP";
    static constexpr const char* NAV_STAGES = "TEXT_NAV_STAGES";
    static constexpr const char* NAV_FRIENDS = "TEXT_NAV_FRIENDS";
    static constexpr const char* NAV_QUESTS = "TEXT_NAV_QUESTS";
    // The quests panel.
    static constexpr const char* QUEST_DAILY = "TEXT_QUEST_DAILY";
    static constexpr const char* QUEST_CLAIM = "TEXT_QUEST_CLAIM";
    static constexpr const char* QUEST_CLAIMED = "TEXT_QUEST_CLAIMED";
    static constexpr const char* QUEST_LOGIN_DAY = "TEXT_QUEST_LOGIN_DAY";
    static constexpr const char* QUEST_RESET = "TEXT_QUEST_RESET";
    static constexpr const char* SETTINGS = "TEXT_SETTINGS";
    static constexpr const char* SMART_AUTO_PLAY = "TEXT_SMART_AUTO_PLAY";
    static constexpr const char* LEVEL_UP = "TEXT_LEVEL_UP";
    static constexpr const char* EVOLVE = "TEXT_EVOLVE";
    static constexpr const char* SELL = "TEXT_SELL";
    static constexpr const char* EQUIP = "TEXT_EQUIP";
    static constexpr const char* SKILLS = "TEXT_SKILLS";
    static constexpr const char* MATERIALS = "TEXT_MATERIALS";
    static constexpr const char* SELECTED_MATERIALS = "TEXT_SELECTED_MATERIALS";
    static constexpr const char* NOW = "TEXT_NOW";
    static constexpr const char* AFTER = "TEXT_AFTER";
    static constexpr const char* LEVEL_UP_HINT = "TEXT_LEVEL_UP_HINT";
    static constexpr const char* EVOLVE_HINT = "TEXT_EVOLVE_HINT";
    static constexpr const char* SELL_HINT = "TEXT_SELL_HINT";
    static constexpr const char* SELL_ITEMS = "TEXT_SELL_ITEMS";
    static constexpr const char* EQUIPMENT_SLOTS = "TEXT_EQUIPMENT_SLOTS";
    static constexpr const char* EQUIP_HINT = "TEXT_EQUIP_HINT";
    static constexpr const char* OWNED_EQUIPMENT = "TEXT_OWNED_EQUIPMENT";
    static constexpr const char* OWNED_HEROES = "TEXT_OWNED_HEROES";
    static constexpr const char* FORMATION_HINT = "TEXT_FORMATION_HINT";
    static constexpr const char* LOOT_BOXES = "TEXT_LOOT_BOXES";
    static constexpr const char* PACKAGES = "TEXT_PACKAGES";
    static constexpr const char* REWARD_VIDEO_TITLE = "TEXT_REWARD_VIDEO_TITLE";
    static constexpr const char* REWARD_VIDEO_HINT = "TEXT_REWARD_VIDEO_HINT";
    static constexpr const char* WATCH = "TEXT_WATCH";
    // The stage tabs put this word before the chapter's name with a space between, "Chapter" and
    // "2" giving "Chapter 2", so the text needs no space of its own. It is used only for a chapter
    // with neither a translated nor an authored title.
    static constexpr const char* CHAPTER = "TEXT_CHAPTER";
    // Written beside the lock mark on a stage card, in a box 100 units wide; chapter tabs show the
    // mark alone.
    static constexpr const char* LOCKED = "TEXT_LOCKED";
    static constexpr const char* LOCKED_CHAPTER_HINT = "TEXT_LOCKED_CHAPTER_HINT";
    // Only the button's label. The reason a start is blocked is a separate text beside the button.
    static constexpr const char* START = "TEXT_START";
    // The heading over the list of helpers. Its English default is "Bring a helper", so a
    // translation should read as an invitation rather than a plain noun.
    static constexpr const char* HELPERS = "TEXT_HELPERS";
    // Heads the card that shows the formation without letting it be changed.
    static constexpr const char* YOUR_TEAM = "TEXT_YOUR_TEAM";
    // Kept as a key in the manage context's titles, under the preparation panel, rather than
    // turned into a label when the panel is built.
    static constexpr const char* STAGE_PREPARATION = "TEXT_STAGE_PREPARATION";
    // The heading of the reward row, in a box 200 units wide.
    static constexpr const char* REWARDS = "TEXT_REWARDS";
    static constexpr const char* FOES = "TEXT_FOES";
    // A format, not a plain text: {0} takes the joined element names, as in "Elements: Fire,
    // Wood". A translation without {0} would show no elements at all. An empty one falls back to
    // the English format.
    static constexpr const char* FOE_ELEMENTS = "TEXT_FOE_ELEMENTS";
    static constexpr const char* ROW_FRONT = "TEXT_ROW_FRONT";
    static constexpr const char* ROW_BACK = "TEXT_ROW_BACK";

    static constexpr const char* FRIENDS = "TEXT_FRIENDS";
    static constexpr const char* FRIEND_REQUESTS = "TEXT_FRIEND_REQUESTS";
    static constexpr const char* PLAYERS = "TEXT_PLAYERS";
    static constexpr const char* SENT_FRIEND_REQUESTS = "TEXT_SENT_FRIEND_REQUESTS";
    static constexpr const char* MASTER_VOLUME = "TEXT_MASTER_VOLUME";
    static constexpr const char* MUSIC_VOLUME = "TEXT_MUSIC_VOLUME";
    static constexpr const char* SOUND_VOLUME = "TEXT_SOUND_VOLUME";
    static constexpr const char* MUTE_MUSIC = "TEXT_MUTE_MUSIC";
    static constexpr const char* MUTE_SOUND = "TEXT_MUTE_SOUND";
    static constexpr const char* CLOSE = "TEXT_CLOSE";
    static constexpr const char* HOME_TITLE = "TEXT_HOME_TITLE";
    static constexpr const char* HOME_TEAM = "TEXT_HOME_TEAM";
    static constexpr const char* HOME_NEXT_STAGE = "TEXT_HOME_NEXT_STAGE";
    static constexpr const char* HOME_SUMMON = "TEXT_HOME_SUMMON";
    static constexpr const char* EMPTY_LIST = "TEXT_EMPTY_LIST";
    static constexpr const char* STORE_CLOSED = "TEXT_STORE_CLOSED";
    // Shares one row with the hero experience on the preparation screen, where its box is 140
    // units wide.
    static constexpr const char* PLAYER_EXP = "TEXT_PLAYER_EXP";
    // Stands before the amount for the whole team, not for one hero; HERO_EXP_SHARED says so below
    // it.
    static constexpr const char* HERO_EXP = "TEXT_HERO_EXP";
    static constexpr const char* OPEN_PACK = "TEXT_OPEN_PACK";
    static constexpr const char* CHANCES = "TEXT_CHANCES";
    static constexpr const char* SELLABLE_ITEMS = "TEXT_SELLABLE_ITEMS";
    static constexpr const char* ASK_BEFORE_SUMMON = "TEXT_ASK_BEFORE_SUMMON";
    static constexpr const char* CONFIRM_PASSWORD = "TEXT_CONFIRM_PASSWORD";
    static constexpr const char* PASSWORDS_DIFFER = "TEXT_PASSWORDS_DIFFER";
    static constexpr const char* ACCOUNT_CREATED = "TEXT_ACCOUNT_CREATED";
    static constexpr const char* WELCOME_NEW = "TEXT_WELCOME_NEW";
    // The corner mark of a won stage, in the smallest type and a box only 84 units wide, so a
    // translation has to be short.
    static constexpr const char* CLEARED = "TEXT_CLEARED";
    // Read together with the title above it, "Hero EXP" then "shared by the team", so it is worded
    // as a continuation and starts with a small letter in English.
    static constexpr const char* HERO_EXP_SHARED = "TEXT_HERO_EXP_SHARED";

    static constexpr const char* LANGUAGE = "TEXT_LANGUAGE";
    // The battle's attack card and the ad stand-in, which read these keys by name.
    static constexpr const char* ATTACK = "TEXT_ATTACK";
    // Because the ad code looks these up by their text, changing a string here alone would leave
    // it asking for the old key; both sides and the language files have to change together.
    static constexpr const char* AD_ADVERTISEMENT = "TEXT_AD_ADVERTISEMENT";
    static constexpr const char* AD_REWARDED_VIDEO = "TEXT_AD_REWARDED_VIDEO";
    static constexpr const char* AD_CLOSE_HINT = "TEXT_AD_CLOSE_HINT";
    static constexpr const char* AD_REWARD_EARNED = "TEXT_AD_REWARD_EARNED";
    static constexpr const char* AD_REWARD_IN = "TEXT_AD_REWARD_IN";
    static constexpr const char* AD_BANNER = "TEXT_AD_BANNER";

    // Every key above: `content check` makes sure some language holds each.
    static const std::vector<const char*>& Keys();
};

}  // namespace vantorra::scenes
