// Choosing, starting and switching the game's language.
#include "scenes/app/GameLanguages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace vantorra::scenes {

namespace {

// Picks the language key to start in, hands it to a LanguageManager with the pack's language list,
// and later switches the running manager. The starting key falls through a fixed order: explicit
// key, stored setting, system locale, then English. ChooseLanguage only reads the setting, while
// SwitchLanguage writes it. SwitchLanguage works on the pointer registered through
// SetGameLanguageManager, so it returns false while that is null.
constexpr const char* kEnglish = "ENG";

bool Has(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

app::LanguageManager*& ManagerStorage() {
    static app::LanguageManager* manager = nullptr;
    return manager;
}

}  // namespace

std::string LanguageForLocale(const std::string& locale) {
    std::string language;
    // Keeps the leading letters in lower case and stops at the first other character, so
    // "de_DE.UTF-8" becomes "de". The casts matter because passing a negative char to isalpha or
    // tolower is undefined.
    for (const char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language == "en") return "ENG";
    if (language == "de") return "DEU";
    if (language == "ja") return "JPN";
    return {};
}

std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, so the next name is tried.
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

std::string ChooseLanguage(const std::string& given, const std::vector<std::string>& available,
                           std::string& error) {
    if (!given.empty()) {
        if (!Has(available, given)) {
            error = "--language must be one of the pack's languages";
            for (size_t i = 0; i < available.size(); ++i) {
                error += (i == 0 ? " (" : ", ") + available[i];
            }
            error += available.empty() ? " (the pack has none)" : ")";
            error += "; got \"" + given + "\"";
            return {};
        }
        return given;
    }
    const std::string stored = engine::Settings::GetString(kLanguageSettingKey);
    if (!stored.empty()) {
        if (Has(available, stored)) return stored;
        engine::Log::Warning("The stored language \"" + stored + "\" is not in the pack; ignored");
    }
    const std::string system = LanguageForLocale(SystemLocale());
    if (!system.empty() && Has(available, system)) return system;
    // English is returned without a look at the available list, so a caller can get a key the pack
    // does not have.
    return kEnglish;
}

void StartLanguages(app::LanguageManager& manager, const data::GameDatabase* database,
                    const std::string& languageKey) {
    if (database != nullptr) manager.languageList = database->languages;
    manager.fallbackLanguageKey = kEnglish;
    manager.defaultLanguageKey = languageKey.empty() ? kEnglish : languageKey;
    manager.Start();
}

app::LanguageManager* GameLanguageManager() {
    return ManagerStorage();
}

void SetGameLanguageManager(app::LanguageManager* manager) {
    ManagerStorage() = manager;
}

bool SwitchLanguage(const std::string& languageKey) {
    app::LanguageManager* manager = GameLanguageManager();
    // Both checks come before any change, so a refused key leaves the manager and the stored
    // setting as they were.
    if (manager == nullptr || !Has(manager->LanguageKeys(), languageKey)) return false;
    manager->ChangeLanguage(languageKey);
    engine::Settings::SetString(kLanguageSettingKey, languageKey);
    engine::Settings::Save();
    return true;
}

}  // namespace vantorra::scenes
