// The texts of the game's own scenes (buttons, prompts, headings) beside the default table's, so
// that a language can translate them like any other text.
#pragma once

namespace vantorra::scenes {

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

    // Adds every scene text that the table does not hold yet, in English.
    static void AddToTable();
};

}  // namespace vantorra::scenes
