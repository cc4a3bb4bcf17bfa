// English scene texts.
#include "scenes/app/SceneTexts.h"

#include <utility>

#include "app/LanguageManager.h"

namespace vantorra::scenes {

// Puts built-in English texts for the sign-in, dialog and welcome keys into the shared language
// table. The pairs are fixed at compile time, and the other keys of SceneTexts get no text here.
void SceneTexts::AddToTable() {
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {TAP_TO_START, "Tap to start"},
        {GAME_SUBTITLE, "Heroes of the Shattered Crown"},
        {TITLE_LOGIN_DIALOG, "Sign in"},
        {TITLE_REGISTER_DIALOG, "Create an account"},
        {USERNAME, "Username"},
        {PASSWORD, "Password"},
        {LOGIN, "Login"},
        {REGISTER, "Register"},
        {REGISTER_OR_LOGIN, "Register or login"},
        {GUEST_LOGIN, "Play as guest"},
        {CREATE_ACCOUNT, "Create account"},
        {BACK, "Back"},
        {OK, "OK"},
        {NO, "No"},
        {CANCEL, "Cancel"},
        {LOADING, "Loading..."},
        {LOGOUT, "Logout"},
        {TITLE_REWARD_ITEMS, "Received items"},
        {WELCOME, "Welcome back"},
        {MANAGE_HINT, "Your heroes, formations and the shop open here soon."},
    };
    app::TextTable& texts = app::LanguageManager::Texts();
    // try_emplace leaves a key that is already present untouched, so texts added earlier win and a
    // second call changes nothing.
    for (const auto& [key, text] : kTexts) texts.try_emplace(key, text);
}

}  // namespace vantorra::scenes
