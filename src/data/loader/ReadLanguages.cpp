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
    // The length test is needed beside all_of, which is true for an empty string. "Eng" fails on
    // its small letters and "ENGL" on its length; letters outside A to Z are refused too.
    return key.size() == 3 &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Answers "(pack)" for a language with no recorded file, the same name CheckLanguages gives to
// findings that belong to no single file.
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

// Collects the distinct placeholders through a set, so the result is sorted and free of repeats.
// Two texts can then be compared with != whatever their word order: "{1} of {0}" and "{0}: {1},
// {0}" both give "{0}" and "{1}".
std::vector<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // A doubled brace is a literal one, not the start of a placeholder. Both characters are
        // skipped, so "{{0}}" yields nothing.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const size_t close = text.find('}', i);
        // With no closing brace after this point no later placeholder can be complete either, so
        // the scan ends.
        if (close == std::string::npos) break;
        // For "{0:N0}" starting at 0, close is 5 and this takes "0:N0"; the cut at the colon
        // leaves "0", which is stored as "{0}".
        std::string inside = text.substr(i + 1, close - i - 1);
        // "{0,5}" and "{0:N0}" are the placeholder {0}.
        inside = inside.substr(0, inside.find_first_of(",:"));
        // "{}" and "{,5}" have no name left after the cut and are not counted.
        if (!inside.empty()) found.insert("{" + inside + "}");
        i = close;
    }
    return {found.begin(), found.end()};
}

namespace {

// A text of a definition that a language may translate: its key and the authored text it stands
// in for ("" when the definition has none, so there is nothing to translate, though a translation
// is still shown).
struct DefinitionText {
    std::string key;
    std::string authored;
    bool title = true;
    bool toTranslate = false;
};

// Every definition text the screens look up by key ("<KIND>_<id>_TITLE" and "_DESCRIPTION"),
// each once and in database order: the items, their tiers and skills, stages and their chapters,
// loot boxes, packages, formations, currencies and daily quests.
std::vector<DefinitionText> DefinitionTexts(const GameDatabase& db) {
    std::vector<DefinitionText> texts;
    std::set<const BaseGameData*> seen;
    auto addDefinition = [&](const BaseGameData* definition) {
        if (definition == nullptr || !seen.insert(definition).second) return;
        const std::string stem =
            std::string(definition->TextKind()) + "_" + definition->AuthoredId();
        texts.push_back({stem + "_TITLE", definition->title, true, false});
        texts.push_back({stem + "_DESCRIPTION", definition->description, false, false});
    };
    for (const BaseItem* item : db.items) {
        addDefinition(item);
        if (item == nullptr) continue;
        addDefinition(item->itemTier);
        if (const auto* character = dynamic_cast<const CharacterItem*>(item)) {
            for (const BaseSkill* skill : character->skills) addDefinition(skill);
        }
    }
    // A chapter's tab reads the first chapterTitle its stages give (or "Chapter" and its id).
    std::vector<std::string> chapters;
    std::map<std::string, std::string> chapterTitles;
    for (const BaseStage* stage : db.stages) {
        addDefinition(stage);
        if (stage == nullptr) continue;
        const std::string chapter = stage->ChapterId();
        if (!chapterTitles.count(chapter)) chapters.push_back(chapter);
        std::string& title = chapterTitles[chapter];
        if (title.empty()) title = stage->chapterTitle;
    }
    for (const std::string& chapter : chapters) {
        texts.push_back({"CHAPTER_" + chapter + "_TITLE", chapterTitles[chapter], true, false});
    }
    for (const LootBox* box : db.lootBoxes) addDefinition(box);
    for (const IapPackage* package : db.iapPackages) addDefinition(package);
    for (const Formation& formation : db.stageFormations) {
        texts.push_back({"FORMATION_" + formation.id + "_TITLE", formation.title, true, false});
    }
    for (const auto& [id, currency] : db.Currencies()) {
        if (currency != nullptr) texts.push_back({"CURRENCY_" + id + "_TITLE", {}, true, false});
    }
    for (const DailyQuest& quest : db.dailyQuests.quests) {
        texts.push_back({"QUEST_" + quest.id + "_TITLE", quest.title, true, false});
    }
    return texts;
}

bool LooksLikeDefinitionKey(const std::string& key) {
    static const char* const kKinds[] = {"ITEM_",    "TIER_",      "SKILL_",
                                         "STAGE_",   "CHAPTER_",   "LOOTBOX_",
                                         "PACKAGE_", "FORMATION_", "CURRENCY_",
                                         "QUEST_"};
    return std::any_of(std::begin(kKinds), std::end(kKinds),
                       [&](const char* kind) { return key.starts_with(kind); });
}

// "ITEM_KNIGHT_TITEL" names the pack's KNIGHT; "ITEM_KNIGHT_DAWN_TITLE" names a KNIGHT_DAWN that
// another pack may have.
bool NamesADefinition(const std::string& key, const std::set<std::string>& stems) {
    return stems.count(key.substr(0, key.rfind('_') + 1)) != 0;
}

std::string PlaceholderList(const std::vector<std::string>& placeholders) {
    if (placeholders.empty()) return "none";
    std::string list;
    for (const std::string& p : placeholders) list += (list.empty() ? "" : " ") + p;
    return list;
}

}  // namespace

std::vector<TranslatableText> TranslatableTexts(const GameDatabase& db) {
    std::map<std::string, std::string> reference;
    for (const app::Language& language : db.languages) {
        if (language.languageKey != kReferenceLanguage) continue;
        for (const auto& [key, value] : language.dataList) reference.emplace(key, value);
    }
    std::vector<TranslatableText> texts;
    std::set<std::string> definitionKeys;
    const std::vector<DefinitionText> definitions = DefinitionTexts(db);
    for (const DefinitionText& text : definitions) definitionKeys.insert(text.key);
    for (const auto& [key, value] : reference) {
        if (!definitionKeys.count(key)) texts.push_back({key, value});
    }
    for (const DefinitionText& text : definitions) {
        const auto given = reference.find(text.key);
        if (given != reference.end()) {
            texts.push_back({text.key, given->second});
        } else if (!text.authored.empty()) {
            texts.push_back({text.key, text.authored});
        }
    }
    return texts;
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

    std::vector<DefinitionText> definitionTexts = DefinitionTexts(db);
    std::map<std::string, const DefinitionText*> definitionKeys;
    size_t titleCount = 0;
    size_t descriptionCount = 0;
    for (DefinitionText& text : definitionTexts) {
        definitionKeys.emplace(text.key, &text);
        // A text the reference language gives (a currency's title) is one to translate too: a
        // language without it shows the definition's own, not the reference's.
        text.toTranslate = !text.authored.empty() || referenceTexts.count(text.key) != 0;
        if (text.toTranslate) ++(text.title ? titleCount : descriptionCount);
    }
    findings.definitions = "definitions: " + std::to_string(titleCount) + " titles, " +
                           std::to_string(descriptionCount) + " descriptions";

    // The keys a text may have: what the game reads, the default table, the reference language
    // and the definitions. Without the game's own list the reference language stands for it.
    std::set<std::string> gameKeys(usedKeys.begin(), usedKeys.end());
    for (const auto& [key, value] : app::DefaultLocale::Texts()) gameKeys.insert(key);
    std::vector<std::string> knownKeys(gameKeys.begin(), gameKeys.end());
    for (const auto& [key, value] : referenceTexts) {
        if (!gameKeys.count(key)) knownKeys.push_back(key);
    }
    for (const auto& [key, text] : definitionKeys) knownKeys.push_back(key);
    // "ITEM_KNIGHT_" for "ITEM_KNIGHT_TITLE": what a definition's keys start with.
    std::set<std::string> definitionStems;
    for (const auto& [key, text] : definitionKeys) {
        definitionStems.insert(key.substr(0, key.rfind('_') + 1));
    }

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
        const bool isReference = &language == reference;
        const std::string file = LanguageFile(db, language.languageKey);
        std::map<std::string, std::string> texts;
        for (const auto& [key, value] : language.dataList) texts.emplace(key, value);
        size_t uiKeys = 0;
        for (const auto& [key, value] : texts) {
            if (reference == nullptr || referenceTexts.count(key)) ++uiKeys;
        }
        // A key nothing reads is most often a misspelt one ("..._TITEL"): its text is never shown.
        // The reference language is the list of the game's own keys (some are put together
        // where they are read, "TEXT_EQUIP_POSITION_" and the position), so only the other
        // languages are held to it. A definition's key is wrong when it names one of this pack's
        // definitions with a field it does not have; one naming a definition the pack lacks is
        // most often a language file shared with a pack that has it.
        for (const auto& [key, value] : texts) {
            if (definitionKeys.count(key) || gameKeys.count(key)) continue;
            if (LooksLikeDefinitionKey(key) ? !NamesADefinition(key, definitionStems)
                                            : isReference || referenceTexts.count(key) != 0) {
                continue;
            }
            findings.warnings.push_back({file, "/texts/" + key,
                                         "\"" + key +
                                             "\" is read by nothing; its text is never "
                                             "shown" +
                                             DidYouMean(key, knownKeys)});
        }
        for (const auto& [key, value] : texts) {
            const auto definition = definitionKeys.find(key);
            if (definition == definitionKeys.end() || definition->second->authored.empty())
                continue;
            const auto own = Placeholders(definition->second->authored);
            const auto translated = Placeholders(value);
            if (own == translated) continue;
            findings.warnings.push_back(
                {file, "/texts/" + key,
                 "the placeholders differ from the authored " +
                     std::string(definition->second->title ? "title" : "description") + " (" +
                     PlaceholderList(translated) + " against " + PlaceholderList(own) + ")"});
        }
        size_t missing = 0;
        if (!isReference) {
            for (const auto& [key, englishText] : referenceTexts) {
                // A definition's text is measured against the definition, and a misspelt one
                // is named in the reference language, not asked of every other.
                if (LooksLikeDefinitionKey(key)) continue;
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
            size_t titles = 0;
            size_t descriptions = 0;
            for (const DefinitionText& text : definitionTexts) {
                if (!text.toTranslate || texts.count(text.key)) continue;
                ++(text.title ? titles : descriptions);
                findings.warnings.push_back({file, "/texts",
                                             "\"" + text.key + "\" is missing; the authored " +
                                                 (text.title ? "title" : "description") +
                                                 " is shown"});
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
        if (isReference || reference == nullptr) {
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
