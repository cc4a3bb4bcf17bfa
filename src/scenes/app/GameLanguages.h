// Which language the game starts in and switching it while it runs. The choice is remembered in
// the stored settings under kLanguageSettingKey.
#pragma once

#include <string>
#include <vector>

#include "data/GameDatabase.h"
#include "localisation/LanguageManager.h"

namespace vantorra::scenes {

inline constexpr const char* kLanguageSettingKey = "SETTING_LANGUAGE";

// The shipped language for a locale such as "de_DE.UTF-8" or "ja" ("DEU", "JPN", "ENG"), or ""
// when none matches. "C" and "POSIX" match nothing.
std::string LanguageForLocale(const std::string& locale);
// The locale of the usual variables, the first one set of LC_ALL, LC_MESSAGES and LANG.
std::string SystemLocale();

// The language to start in: `given` (--language) when the pack has it; else the stored choice;
// else the system's language when the pack has it; else English. Answers "" and sets `error` for
// a `given` key the pack lacks.
std::string ChooseLanguage(const std::string& given, const std::vector<std::string>& available,
                           std::string& error);

// Fills the manager from the pack (English as the fallback) and starts it in `languageKey`.
void StartLanguages(app::LanguageManager& manager, const data::GameDatabase* database,
                    const std::string& languageKey);

// The language manager of the running game (nullptr before the first scene).
app::LanguageManager* GameLanguageManager();
void SetGameLanguageManager(app::LanguageManager* manager);
// Applies `languageKey` at once (every label follows on its next frame) and remembers it.
// False, changing nothing, for a key the game has no language for.
bool SwitchLanguage(const std::string& languageKey);

}  // namespace vantorra::scenes
