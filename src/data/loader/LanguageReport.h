// The languages of a content pack: reading them (ReadLanguages.cpp) and what `content check`
// says about them (which keys each lacks, which placeholders differ from English).
#pragma once

#include <string>
#include <vector>

#include "data/GameDatabase.h"
#include "data/loader/ContentLoader.h"

namespace vantorra::data::loader {

// The language every other one is measured against and falls back to.
inline constexpr const char* kReferenceLanguage = "ENG";

struct LanguageFindings {
    // "languages: ENG 412 keys, DEU 412 (0 missing), JPN 412 (0 missing)"
    std::string summary;
    // "definitions: 165 titles, 163 descriptions, DEU all translated, JPN 2 titles and 0
    // descriptions untranslated"
    std::string definitions;
    std::vector<ContentMessage> warnings;
    std::vector<ContentMessage> errors;
};

// `usedKeys` are the keys the code reads; in a pack with languages, one that no language (nor the
// default table) holds is an error (a pack without any plays in the built-in English). A key of the reference language that another lacks, and a text whose placeholders
// ("{0}", "{1}", ...) differ from the reference text, are warnings. So is a definition (hero,
// piece of equipment, tier, skill, stage, loot box, package, formation) whose title or description
// a language lacks.
LanguageFindings CheckLanguages(const GameDatabase& db, const std::vector<std::string>& usedKeys);

// A text a translator is given: its key and the text it translates (the reference language's,
// else the definition's own).
struct TranslatableText {
    std::string key;
    std::string source;
};

// Every key of the reference language (in key order), then every definition text there is to
// translate (an authored title or description, or one the reference language gives), in database
// order: what `vantorra content texts export` lists.
std::vector<TranslatableText> TranslatableTexts(const GameDatabase& db);

// The "{n}" placeholders a text holds, sorted and each once ("{{" and "}}" are not placeholders).
std::vector<std::string> Placeholders(const std::string& text);

}  // namespace vantorra::data::loader
