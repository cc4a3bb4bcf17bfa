// Language start and switching, and the text formats built on the live table.
#include "localisation/LanguageManager.h"

#include <cmath>

#include "localisation/DefaultLocale.h"
#include "localisation/GameText.h"
#include "localisation/TextFormat.h"
#include "engine/Log.h"

namespace vantorra::app {

namespace {

std::string& CurrentKeyStorage() {
    static std::string key;
    return key;
}

// Both number kinds format through double: an int times 100 does not fit in 32 bits for large
// amounts, and a float widened to double keeps its value exactly.
std::string FormatDouble(double value, bool asPercent) {
    if (asPercent) return FormatN0(value * 100.0) + "%";
    return FormatN0(value);
}

std::string Bonus(double value, bool asPercent) {
    if (value == 0) return std::string();
    return CompositeFormat(LanguageManager::GetText(GameText::FORMAT_BONUS),
                           {value > 0 ? "+" : "-", FormatDouble(std::fabs(value), asPercent)});
}

}  // namespace

TextTable& LanguageManager::Texts() {
    static TextTable texts;
    return texts;
}

const std::string& LanguageManager::CurrentLanguageKey() {
    return CurrentKeyStorage();
}

void LanguageManager::Start() {
    TextTable& texts = Texts();
    texts.clear();
    for (const auto& [key, value] : DefaultLocale::Texts()) texts[key] = value;
    languageMap_.clear();
    for (const Language& language : languageList) languageMap_[language.languageKey] = language;
    ChangeLanguage(defaultLanguageKey);
}

void LanguageManager::ChangeLanguage(const std::string& languageKey) {
    const auto found = languageMap_.find(languageKey);
    if (found == languageMap_.end()) return;
    CurrentKeyStorage() = languageKey;
    TextTable& texts = Texts();
    for (const LanguageData& entry : found->second.dataList) {
        auto text = texts.find(entry.key);
        if (text != texts.end()) text->second = entry.value;
    }
}

Language* LanguageManager::GetLanguageFromList(std::string_view languageKey) {
    for (Language& language : languageList) {
        if (language.languageKey == languageKey) return &language;
    }
    return nullptr;
}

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

std::string LanguageManager::GetText(std::string_view key) {
    const TextTable& texts = Texts();
    const auto found = texts.find(key);
    return found == texts.end() ? std::string() : found->second;
}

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

std::string LanguageManager::ReplaceFormat(std::string_view key, std::string_view replacingText) {
    return ReplaceFormat(key, GetText(key), replacingText);
}

std::string LanguageManager::ReplaceFormat(std::string_view key, std::string_view value,
                                           std::string_view replacingText) {
    std::string placeholder = "{";
    placeholder.append(key);
    placeholder += '}';
    return ReplaceAll(replacingText, placeholder, value);
}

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
