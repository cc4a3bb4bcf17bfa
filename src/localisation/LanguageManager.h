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
    // The language that holds every text (the pack's English). When set and present, its keys
    // that the default table lacks join the table at start, and every other language falls back
    // to its texts (then to the defaults) for the keys it leaves out. Empty: no fallback.
    std::string fallbackLanguageKey;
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

    // The distinct language keys of languageList, in list order.
    std::vector<std::string> LanguageKeys() const;
    // The text of `key` in a started language (after its fallback), else the live table's text.
    std::string TextIn(std::string_view languageKey, std::string_view key) const;

    static TextTable& Texts();
    // The current language's texts whose keys the table lacks: the definitions' titles and
    // descriptions (see LocalisedText). Refilled by every language change.
    static TextTable& DefinitionTexts();
    // Every character beyond Latin-1 that the current language's texts and the languages' own
    // names hold, sorted, each once, so the UI font loads exactly the glyphs it will draw. Each
    // language change refreshes it; the version changes when the set does.
    static const std::vector<char32_t>& UsedCharacters();
    static int UsedCharactersVersion();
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
    void AddFallbackTexts();
    void CollectUsedCharacters() const;
    // Copies, so editing languageList after Start cannot leave the index pointing at moved entries.
    std::unordered_map<std::string, Language> languageMap_;
};

// A definition's text in the current language: its "<kind>_<id>_<field>" text (for instance
// "ITEM_KNIGHT_TITLE"), or the definition's own `ownText` when the language lacks that key.
std::string LocalisedText(std::string_view kind, std::string_view id, std::string_view field,
                          const std::string& ownText);

}  // namespace vantorra::app
