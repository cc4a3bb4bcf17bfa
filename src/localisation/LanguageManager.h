// The live text table every screen reads, language switching and the number/attribute formats.
// Default texts: DefaultLocale.cpp. Placeholder and grouping rules: TextFormat.h.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localisation/Language.h"

namespace vantorra::app {

// Heterogeneous lookup, so a key constant can be looked up without building a std::string.
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using TextTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

// The authored part (default language, translations) is per object; the table itself and the
// current language are process-wide, so labels and screens read them without finding the manager.
// The manager must have started before anything reads a text: until then the table is empty.
class LanguageManager {
public:
    std::string defaultLanguageKey = "ENG";
    std::string newLanguageKey;
    std::vector<Language> languageList;

    // Refills the table with the defaults, indexes languageList (a later language with the same
    // key wins) and applies defaultLanguageKey.
    void Start();
    // Overwrites the texts the language defines; texts it leaves out keep what they held, so
    // switching from one translation to another does not first restore English. An unknown
    // language key changes nothing, not even CurrentLanguageKey.
    void ChangeLanguage(const std::string& languageKey);
    // The first language of languageList with that key, or nullptr.
    Language* GetLanguageFromList(std::string_view languageKey);
    // Authoring aid: makes sure languageList holds newLanguageKey with every default key, so a
    // translator gets a complete list to fill in.
    void AddNewLanguage();

    static TextTable& Texts();
    static const std::string& CurrentLanguageKey();

    // The text of `key`, or empty text when the table lacks it.
    static std::string GetText(std::string_view key);

    static std::string FormatNumber(int value, bool asPercent);
    static std::string FormatNumber(float value, bool asPercent);
    static std::string FormatInfo(std::string_view key, int value, bool asPercent);
    static std::string FormatInfo(std::string_view key, float value, bool asPercent);
    static std::string FormatBonus(int value, bool asPercent);
    static std::string FormatBonus(float value, bool asPercent);
    static std::string FormatAttribute(std::string_view key, int value, int bonusValue,
                                       bool asPercent);
    static std::string FormatAttribute(std::string_view key, float value, float bonusValue,
                                       bool asPercent);

    // Every "{key}" in replacingText replaced by the text of key.
    static std::string ReplaceFormat(std::string_view key, std::string_view replacingText);
    // Every "{key}" in replacingText replaced by value.
    static std::string ReplaceFormat(std::string_view key, std::string_view value,
                                     std::string_view replacingText);
    static std::string ReplaceFormatAsFormatBonus(std::string_view key, int value,
                                                  std::string_view replacingText, bool asPercent);
    static std::string ReplaceFormatAsFormatBonus(std::string_view key, float value,
                                                  std::string_view replacingText, bool asPercent);

private:
    // Copies, so editing languageList after Start cannot leave the index pointing at moved entries.
    std::unordered_map<std::string, Language> languageMap_;
};

}  // namespace vantorra::app
