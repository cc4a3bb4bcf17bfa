// Reading the pack's languages (the "languages" section, one file per language) and checking
// them against the reference language and the keys the code reads.
#include <algorithm>
#include <map>
#include <set>

#include "data/CharacterItem.h"
#include "data/IapPackage.h"
#include "data/ItemTier.h"
#include "data/LootBox.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "data/loader/LanguageReport.h"
#include "data/loader/PackBuilder.h"
#include "localisation/DefaultLocale.h"

namespace vantorra::data::loader {

namespace {

// Three capital letters, as the game's own keys are ("ENG", "DEU", "JPN").
bool ValidLanguageKey(const std::string& key) {
    return key.size() == 3 &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string LanguageFile(const GameDatabase& db, const std::string& key) {
    for (const auto& [languageKey, file] : db.languageFiles) {
        if (languageKey == key) return file;
    }
    return "(pack)";
}

}  // namespace

void PackBuilder::ReadLanguage(const Node& node) {
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    app::Language language;
    if (!reader.RequiredText("key", language.languageKey)) return;
    if (!ValidLanguageKey(language.languageKey)) {
        reader.Field("key").Error("a language key is three capital letters, such as \"ENG\"");
        return;
    }
    for (const auto& [key, file] : db->languageFiles) {
        if (key == language.languageKey) {
            node.Error("language \"" + key + "\" is given twice (first in " + file + ")");
            return;
        }
    }
    const Node texts = reader.Field("texts");
    if (!texts.Present()) {
        node.Error(MissingField(*node.value, "texts"));
        return;
    }
    if (!texts.ExpectObject()) return;
    for (const auto& [key, value] : texts.value->items()) {
        if (!value.is_string()) {
            texts.Child(key).Error(std::string("a text is a string, got ") + DescribeType(value));
            continue;
        }
        // A definition's translated title or description is held to its authored bounds.
        const auto& text = value.get_ref<const std::string&>();
        const size_t bound = key.ends_with("_TITLE")         ? kMaxTitleCharacters
                             : key.ends_with("_DESCRIPTION") ? kMaxDescriptionCharacters
                                                             : SIZE_MAX;
        if (const size_t length = CodePoints(text); length > bound) {
            texts.Child(key).Error("a text of at most " + std::to_string(bound) +
                                   " characters, got " + std::to_string(length));
            continue;
        }
        language.dataList.push_back({key, text});
    }
    db->languageFiles.emplace_back(language.languageKey, *node.file);
    db->languages.push_back(std::move(language));
}

std::vector<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const size_t close = text.find('}', i);
        if (close == std::string::npos) break;
        std::string inside = text.substr(i + 1, close - i - 1);
        // "{0,5}" and "{0:N0}" are the placeholder {0}.
        inside = inside.substr(0, inside.find_first_of(",:"));
        if (!inside.empty()) found.insert("{" + inside + "}");
        i = close;
    }
    return {found.begin(), found.end()};
}

LanguageFindings CheckLanguages(const GameDatabase& db, const std::vector<std::string>& usedKeys) {
    LanguageFindings findings;
    const app::Language* reference = nullptr;
    for (const app::Language& language : db.languages) {
        if (language.languageKey == kReferenceLanguage) reference = &language;
    }
    std::map<std::string, std::string> referenceTexts;
    if (reference != nullptr) {
        for (const auto& [key, value] : reference->dataList) referenceTexts.emplace(key, value);
    }
    std::set<std::string> anyLanguage;
    for (const auto& [key, value] : app::DefaultLocale::Texts()) anyLanguage.insert(key);
    for (const app::Language& language : db.languages) {
        for (const auto& entry : language.dataList) anyLanguage.insert(entry.key);
    }
    // A pack without any language file plays every screen in the built-in English (each label
    // keeps its default text), so only a pack that brings languages must cover the keys.
    for (const std::string& key : usedKeys) {
        if (!db.languages.empty() && !anyLanguage.count(key)) {
            findings.errors.push_back(
                {"(pack)", "", "text \"" + key + "\" is used by the game but no language has it"});
        }
    }

    // The definition texts a translation names, "<KIND>_<id>_TITLE" and "_DESCRIPTION", for every
    // definition the screens show (items, their tiers and skills, stages, loot boxes, packages,
    // formations), each once and in database order. Only authored texts count: a definition
    // without a description has nothing to translate.
    std::vector<std::string> titleKeys;
    std::vector<std::string> descriptionKeys;
    std::set<const BaseGameData*> seen;
    auto addDefinition = [&](const BaseGameData* definition) {
        if (definition == nullptr || !seen.insert(definition).second) return;
        const std::string stem =
            std::string(definition->TextKind()) + "_" + definition->AuthoredId();
        if (!definition->title.empty()) titleKeys.push_back(stem + "_TITLE");
        if (!definition->description.empty()) descriptionKeys.push_back(stem + "_DESCRIPTION");
    };
    for (const BaseItem* item : db.items) {
        addDefinition(item);
        if (item == nullptr) continue;
        addDefinition(item->itemTier);
        if (const auto* character = dynamic_cast<const CharacterItem*>(item)) {
            for (const BaseSkill* skill : character->skills) addDefinition(skill);
        }
    }
    for (const BaseStage* stage : db.stages) addDefinition(stage);
    for (const LootBox* box : db.lootBoxes) addDefinition(box);
    for (const IapPackage* package : db.iapPackages) addDefinition(package);
    for (const Formation& formation : db.stageFormations) {
        if (!formation.title.empty()) titleKeys.push_back("FORMATION_" + formation.id + "_TITLE");
    }
    findings.definitions = "definitions: " + std::to_string(titleKeys.size()) + " titles, " +
                           std::to_string(descriptionKeys.size()) + " descriptions";

    findings.summary = "languages:";
    if (db.languages.empty()) findings.summary += " none (every text is the built-in English)";
    bool first = true;
    // The reference language leads the summary; the others follow in file order.
    std::vector<const app::Language*> ordered;
    if (reference != nullptr) ordered.push_back(reference);
    for (const app::Language& language : db.languages) {
        if (&language != reference) ordered.push_back(&language);
    }
    for (const app::Language* listed : ordered) {
        const app::Language& language = *listed;
        const std::string file = LanguageFile(db, language.languageKey);
        std::map<std::string, std::string> texts;
        for (const auto& [key, value] : language.dataList) texts.emplace(key, value);
        size_t uiKeys = 0;
        for (const auto& [key, value] : texts) {
            if (reference == nullptr || referenceTexts.count(key)) ++uiKeys;
        }
        size_t missing = 0;
        if (&language != reference) {
            for (const auto& [key, englishText] : referenceTexts) {
                const auto found = texts.find(key);
                if (found == texts.end()) {
                    ++missing;
                    findings.warnings.push_back(
                        {file, "/texts", "\"" + key + "\" is missing; the " + kReferenceLanguage +
                                             " text is shown"});
                } else if (Placeholders(found->second) != Placeholders(englishText)) {
                    findings.warnings.push_back(
                        {file, "/texts/" + key,
                         "the placeholders differ from the " + std::string(kReferenceLanguage) +
                             " text (\"" + found->second + "\" against \"" + englishText + "\")"});
                }
            }
            auto untranslated = [&texts](const std::vector<std::string>& keys) {
                return std::count_if(keys.begin(), keys.end(), [&texts](const std::string& key) {
                    return !texts.count(key);
                });
            };
            const auto titles = untranslated(titleKeys);
            const auto descriptions = untranslated(descriptionKeys);
            if (titles > 0) {
                findings.warnings.push_back(
                    {file, "/texts",
                     std::to_string(titles) + " of " + std::to_string(titleKeys.size()) +
                         " definition titles are not translated (their authored text is shown)"});
            }
            if (descriptions > 0) {
                findings.warnings.push_back(
                    {file, "/texts",
                     std::to_string(descriptions) + " of " +
                         std::to_string(descriptionKeys.size()) +
                         " definition descriptions are not translated (their authored text is "
                         "shown)"});
            }
            findings.definitions += std::string(", ") + language.languageKey + " ";
            findings.definitions += titles == 0 && descriptions == 0
                                        ? std::string("all translated")
                                        : std::to_string(titles) + " titles and " +
                                              std::to_string(descriptions) +
                                              " descriptions untranslated";
        }
        findings.summary += first ? " " : ", ";
        first = false;
        findings.summary += language.languageKey + " " + std::to_string(uiKeys);
        if (&language == reference || reference == nullptr) {
            findings.summary += " keys";
        } else {
            findings.summary += " (" + std::to_string(missing) + " missing)";
        }
    }
    if (!db.languages.empty() && reference == nullptr) {
        findings.warnings.push_back({"(pack)", "", std::string("no ") + kReferenceLanguage +
                                                       " language: nothing to fall back to"});
    }
    return findings;
}

}  // namespace vantorra::data::loader
