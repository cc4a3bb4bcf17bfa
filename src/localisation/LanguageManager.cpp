// Language start and switching, and the text formats built on the live table.
#include "localisation/LanguageManager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "localisation/DefaultLocale.h"
#include "localisation/GameText.h"
#include "localisation/TextFormat.h"
#include "engine/Log.h"

namespace vantorra::app {

namespace {

// Empty until ChangeLanguage first finds its language. A function-local static, like the other
// storage in these sources, so it exists whenever it is first asked for.
std::string& CurrentKeyStorage() {
    static std::string key;
    return key;
}

// Both number kinds format through double: an int times 100 does not fit in 32 bits for large
// amounts, and a float widened to double keeps its value exactly.
std::string FormatDouble(double value, bool asPercent) {
    // Percent values are fractions of one: 0.25 is formatted as 25 followed by "%".
    if (asPercent) return FormatN0(value * 100.0) + "%";
    return FormatN0(value);
}

// Sign and size go in as separate arguments, so a language's FORMAT_BONUS can place them freely.
// The size is made positive first, or a negative bonus would show two minus signs: -0.25 as a
// percentage gives "-" and "25%".
std::string Bonus(double value, bool asPercent) {
    // A zero bonus gives no text at all, so FormatAttribute can append the result unconditionally.
    if (value == 0) return std::string();
    return CompositeFormat(LanguageManager::GetText(GameText::FORMAT_BONUS),
                           {value > 0 ? "+" : "-", FormatDouble(std::fabs(value), asPercent)});
}

}  // namespace

// The live table that GetText reads. Its set of keys decides where ChangeLanguage puts a text: a
// key found here is overwritten here, and the rest go to DefinitionTexts.
TextTable& LanguageManager::Texts() {
    static TextTable texts;
    return texts;
}

// Texts of the current language whose keys are not in the live table; LocalisedText reads them.
TextTable& LanguageManager::DefinitionTexts() {
    static TextTable texts;
    return texts;
}

namespace {

std::vector<char32_t>& UsedCharacterStorage() {
    static std::vector<char32_t> characters;
    return characters;
}

// Goes up only when the collected set differs from the last one, so a reader can compare numbers
// instead of lists.
int& UsedCharacterVersion() {
    static int version = 0;
    return version;
}

// The code points of UTF-8 text above Latin-1; a malformed sequence is skipped byte by byte.
void CollectCharacters(std::string_view text, std::set<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length: 0xxxxxxx is 1, 110xxxxx is 2,
        // 1110xxxx is 3, 11110xxx is 4. Everything else, a stray continuation byte included, gets
        // 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                     : (lead >> 3) == 0x1E ? 4 : 0;
        // The size check also catches a sequence cut off by the end of the text, so the inner loop
        // never reads past it.
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, and each continuation byte then adds six. For E2 82
        // AC, E2 & 0x0F is 2, then 0x82, then 0x20AC, the euro sign.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        // After a bad continuation byte only the lead is skipped, because the bytes behind it may
        // start a valid character: in E2 41 42 both letters are still read.
        i += valid ? length : 1;
        if (valid && code > 0xFF) out.insert(code);
    }
}

}  // namespace

const std::vector<char32_t>& LanguageManager::UsedCharacters() {
    return UsedCharacterStorage();
}

int LanguageManager::UsedCharactersVersion() {
    return UsedCharacterVersion();
}

const std::string& LanguageManager::CurrentLanguageKey() {
    return CurrentKeyStorage();
}

// Rebuilds everything from the defaults and languageList, and the order matters. The defaults go
// in first because AddFallbackTexts adds only new keys to the live table, and the fallback texts
// must be in languageMap_ before ChangeLanguage applies a language from it.
void LanguageManager::Start() {
    TextTable& texts = Texts();
    texts.clear();
    for (const auto& [key, value] : DefaultLocale::Texts()) texts[key] = value;
    languageMap_.clear();
    // The map holds copies, so the fallback texts added next do not end up in languageList. Of two
    // languages with the same key, the later one stays.
    for (const Language& language : languageList) languageMap_[language.languageKey] = language;
    AddFallbackTexts();
    ChangeLanguage(defaultLanguageKey);
    // An unknown default language changes nothing, yet the table is back at the defaults.
    if (languageMap_.count(defaultLanguageKey) == 0) CollectUsedCharacters();
}

void LanguageManager::CollectUsedCharacters() const {
    // What the screens can show: the live table (the current language over the defaults), the
    // current language's definition texts, and each language's own name, which the language
    // picker shows whatever the current language is. Other languages' texts are left out, so a
    // font loads the glyphs of one script at a time.
    std::set<char32_t> characters;
    for (const auto& [key, value] : Texts()) CollectCharacters(value, characters);
    for (const auto& [key, value] : DefinitionTexts()) CollectCharacters(value, characters);
    for (const auto& [languageKey, language] : languageMap_) {
        for (const LanguageData& entry : language.dataList) {
            if (entry.key == GameText::LANGUAGE_NAME) CollectCharacters(entry.value, characters);
        }
    }
    // The set yields its characters sorted and without repeats, so comparing the vectors compares
    // the content, whatever order the texts were read in.
    std::vector<char32_t> used(characters.begin(), characters.end());
    if (used != UsedCharacterStorage()) {
        UsedCharacterStorage() = std::move(used);
        ++UsedCharacterVersion();
    }
}

void LanguageManager::AddFallbackTexts() {
    if (fallbackLanguageKey.empty()) return;
    const auto fallback = languageMap_.find(fallbackLanguageKey);
    if (fallback == languageMap_.end()) return;
    TextTable& texts = Texts();
    // The complete fallback list: every default text, then the fallback language's own texts
    // over them, each key once and in that order.
    std::vector<LanguageData> complete;
    // Maps a key to its index in complete. Indices stay right while the vector grows, where
    // pointers to its elements would not.
    std::unordered_map<std::string, size_t> at;
    for (const auto& [key, value] : DefaultLocale::Texts()) {
        at.emplace(key, complete.size());
        complete.push_back({key, value});
    }
    for (const LanguageData& entry : fallback->second.dataList) {
        const auto [found, added] = at.emplace(entry.key, complete.size());
        if (added) {
            complete.push_back(entry);
            // A key only the fallback has must join the live table too, so that GetText can find
            // it and ChangeLanguage overwrites it there.
            texts.try_emplace(entry.key, entry.value);
        } else {
            complete[found->second].value = entry.value;
        }
    }
    // Every other language gets the fallback's text for each key it leaves out, so switching
    // between two translations never leaves the first one's text behind.
    for (auto& [languageKey, language] : languageMap_) {
        if (languageKey == fallbackLanguageKey) continue;
        // The views point into dataList's own strings, so all lookups finish before the insert
        // below, which may move those strings. With defaults A and B and a fallback holding B and
        // C, a language with only A gains the fallback's B and C.
        std::unordered_map<std::string_view, bool> has;
        for (const LanguageData& entry : language.dataList) has.emplace(entry.key, true);
        std::vector<LanguageData> missing;
        for (const LanguageData& entry : complete) {
            if (!has.count(entry.key)) missing.push_back(entry);
        }
        language.dataList.insert(language.dataList.end(), missing.begin(), missing.end());
    }
}

// Keeps the order of languageList and lists a repeated key once, at its first place.
std::vector<std::string> LanguageManager::LanguageKeys() const {
    std::vector<std::string> keys;
    for (const Language& language : languageList) {
        if (std::find(keys.begin(), keys.end(), language.languageKey) == keys.end()) {
            keys.push_back(language.languageKey);
        }
    }
    return keys;
}

// Reads a language without switching to it. An unknown language or a key it lacks falls back to
// the live table, that is, to the current language's text.
std::string LanguageManager::TextIn(std::string_view languageKey, std::string_view key) const {
    const auto language = languageMap_.find(std::string(languageKey));
    if (language != languageMap_.end()) {
        for (const LanguageData& entry : language->second.dataList) {
            if (entry.key == key) return entry.value;
        }
    }
    return GetText(key);
}

// Joins the parts with underscores: "Item", "sword" and "title" look up "Item_sword_title". The
// two extra characters reserved are those underscores.
std::string LocalisedText(std::string_view kind, std::string_view id, std::string_view field,
                          const std::string& ownText) {
    std::string key;
    key.reserve(kind.size() + id.size() + field.size() + 2);
    key.append(kind).append("_").append(id).append("_").append(field);
    const TextTable& texts = LanguageManager::DefinitionTexts();
    const auto found = texts.find(key);
    return found == texts.end() ? ownText : found->second;
}

// Only overwrites the keys listed in dataList; a live text whose key is missing there stays as it
// is. That is why AddFallbackTexts fills up the lists beforehand. An unknown language leaves the
// key and both tables untouched.
void LanguageManager::ChangeLanguage(const std::string& languageKey) {
    const auto found = languageMap_.find(languageKey);
    if (found == languageMap_.end()) return;
    CurrentKeyStorage() = languageKey;
    TextTable& texts = Texts();
    // The definitions' texts are the language's own: one a language lacks reads the definition's
    // text, not the language before's.
    TextTable& definitions = DefinitionTexts();
    definitions.clear();
    for (const LanguageData& entry : found->second.dataList) {
        auto text = texts.find(entry.key);
        if (text != texts.end()) {
            text->second = entry.value;
        } else {
            definitions[entry.key] = entry.value;
        }
    }
    // Has to come last, since it reads both tables as they now stand.
    CollectUsedCharacters();
}

// The pointer leads into languageList itself, so edits through it change the list and not the
// copies in languageMap_.
Language* LanguageManager::GetLanguageFromList(std::string_view languageKey) {
    for (Language& language : languageList) {
        if (language.languageKey == languageKey) return &language;
    }
    return nullptr;
}

// Creates the language or completes an existing one: texts already there are kept, and missing
// keys are appended with their English default. Only languageList changes; Start is what copies it
// into languageMap_.
void LanguageManager::AddNewLanguage() {
    if (newLanguageKey.empty()) {
        engine::Log::Warning("`New Language Key` is null or empty");
        return;
    }
    Language* language = GetLanguageFromList(newLanguageKey);
    if (language == nullptr) {
        languageList.push_back(Language{newLanguageKey, {}});
        language = &languageList.back();
    }
    for (const auto& [key, value] : DefaultLocale::Texts()) {
        if (!language->ContainKey(key)) language->dataList.push_back(LanguageData{key, value});
    }
}

// An unknown key gives an empty string, not the key, so a misspelt key shows up as blank text.
std::string LanguageManager::GetText(std::string_view key) {
    const TextTable& texts = Texts();
    const auto found = texts.find(key);
    return found == texts.end() ? std::string() : found->second;
}

// The int is widened before the multiplication: 50,000,000 as a percentage is 5,000,000,000,
// beyond a 32-bit int. With just int and float overloads, a double argument is ambiguous and needs
// a cast.
std::string LanguageManager::FormatNumber(int value, bool asPercent) {
    return FormatDouble(value, asPercent);
}

std::string LanguageManager::FormatNumber(float value, bool asPercent) {
    return FormatDouble(value, asPercent);
}

std::string LanguageManager::FormatInfo(std::string_view key, int value, bool asPercent) {
    return CompositeFormat(GetText(GameText::FORMAT_INFO),
                           {GetText(key), FormatNumber(value, asPercent)});
}

std::string LanguageManager::FormatInfo(std::string_view key, float value, bool asPercent) {
    return CompositeFormat(GetText(GameText::FORMAT_INFO),
                           {GetText(key), FormatNumber(value, asPercent)});
}

std::string LanguageManager::FormatBonus(int value, bool asPercent) {
    return Bonus(value, asPercent);
}

std::string LanguageManager::FormatBonus(float value, bool asPercent) {
    return Bonus(value, asPercent);
}

// With the default texts, "Hp" with 120 and a bonus of 15 gives "Hp: 120+15", and a bonus of 0
// gives "Hp: 120". asPercent applies to both numbers.
std::string LanguageManager::FormatAttribute(std::string_view key, int value, int bonusValue,
                                             bool asPercent) {
    return CompositeFormat(
        GetText(GameText::FORMAT_ATTRIBUTE),
        {GetText(key), FormatNumber(value, asPercent), FormatBonus(bonusValue, asPercent)});
}

std::string LanguageManager::FormatAttribute(std::string_view key, float value, float bonusValue,
                                             bool asPercent) {
    return CompositeFormat(
        GetText(GameText::FORMAT_ATTRIBUTE),
        {GetText(key), FormatNumber(value, asPercent), FormatBonus(bonusValue, asPercent)});
}

// Here the key serves twice, as the text to look up and as the placeholder's name:
// "{TEXT_TITLE_LEVEL}" becomes "Level". A key without a text replaces its placeholder with
// nothing.
std::string LanguageManager::ReplaceFormat(std::string_view key, std::string_view replacingText) {
    return ReplaceFormat(key, GetText(key), replacingText);
}

// Takes named placeholders, "{" + key + "}", unlike the numbered ones of CompositeFormat, and the
// caller supplies the value.
std::string LanguageManager::ReplaceFormat(std::string_view key, std::string_view value,
                                           std::string_view replacingText) {
    std::string placeholder = "{";
    placeholder.append(key);
    placeholder += '}';
    return ReplaceAll(replacingText, placeholder, value);
}

// A value of 0 removes the placeholder, because FormatBonus then returns an empty string.
std::string LanguageManager::ReplaceFormatAsFormatBonus(std::string_view key, int value,
                                                        std::string_view replacingText,
                                                        bool asPercent) {
    return ReplaceFormat(key, FormatBonus(value, asPercent), replacingText);
}

std::string LanguageManager::ReplaceFormatAsFormatBonus(std::string_view key, float value,
                                                        std::string_view replacingText,
                                                        bool asPercent) {
    return ReplaceFormat(key, FormatBonus(value, asPercent), replacingText);
}

}  // namespace vantorra::app
