// `vantorra content check [DIR] [--strict]`, `vantorra content export-json [DIR]` and `vantorra
// content odds BOX`: validate a content pack, print its definitions' JSON forms, and test a loot
// box's stated chances against the game's own draws. DIR defaults to the shipped pack
// (ContentDirectory.h).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "data/loader/ContentDirectory.h"
#include "data/loader/ContentLoader.h"
#include "data/loader/ContentReport.h"
#include "data/loader/LootBoxOdds.h"
#include "engine/Random.h"
#include "data/loader/LanguageReport.h"
#include "localisation/DefaultLocale.h"
#include "scenes/app/SceneTexts.h"

namespace vantorra::cli {

namespace {

// Loads a content pack and turns the outcome into printed text and an exit code. AddContentCommand
// binds the command-line options to one shared ContentOptions, and the runner it answers later
// passes that to Check, Export or Odds. Each of the three loads the pack first, and reads the
// database only once Ok() has passed; a pack that fails ends the run with 1. Check prints its
// messages to stdout, while Export and Odds send theirs to stderr so that stdout carries just the
// export or the report.
struct ContentOptions {
    std::string directory;
    std::string executable;
    // check: warnings fail the pack as errors do.
    bool strict = false;
    // odds: the box, which of its packs is bought, how many times, and the draws' seed.
    std::string box;
    // Signed, so that a negative number arrives as typed and Odds can refuse it before casting to
    // size_t.
    int pack = 0;
    long long draws = 10000;
    uint32_t seed = 1;
};

// An empty directory means none was named, and the shipped pack is then looked for from the
// executable. DIR and --content both fill the same field, so the three commands share this rule.
std::filesystem::path PackDirectory(const ContentOptions& options) {
    return ContentDirectoryOrDefault(options.directory, options.executable);
}

// Errors and warnings go to stderr for every command: stdout carries only what was asked for
// (the summary of `check`, the lines of `export-json` and `odds`), so it can be piped.
void PrintMessages(const data::loader::ContentLoadResult& result) {
    for (const auto& error : result.errors) {
        std::fprintf(stderr, "error: %s\n", error.ToString().c_str());
    }
    for (const auto& warning : result.warnings) {
        std::fprintf(stderr, "warning: %s\n", warning.ToString().c_str());
    }
}

// The keys the game reads by name; every one needs a text in some language.
std::vector<std::string> UsedTextKeys() {
    // The two lists are joined as they come: a key found in both is passed on twice.
    std::vector<std::string> keys;
    for (const auto& [key, text] : app::DefaultLocale::Texts()) keys.push_back(key);
    for (const char* key : scenes::SceneTexts::Keys()) keys.push_back(key);
    return keys;
}

int Check(const ContentOptions& options) {
    const std::filesystem::path directory = PackDirectory(options);
    auto result = data::loader::LoadContentPack(directory);
    // The languages are measured against the loaded definitions: their findings join the pack's,
    // so the count below is what was printed and --strict fails on them as on any other.
    data::loader::LanguageFindings languages;
    if (result.Ok()) {
        languages = data::loader::CheckLanguages(*result.database, UsedTextKeys());
        result.errors.insert(result.errors.end(), languages.errors.begin(), languages.errors.end());
        result.warnings.insert(result.warnings.end(), languages.warnings.begin(),
                               languages.warnings.end());
    }
    if (options.strict && !result.warnings.empty()) {
        // Under --strict a warning fails the pack: printed and counted as the error it now is.
        result.errors.insert(result.errors.end(), result.warnings.begin(), result.warnings.end());
        result.warnings.clear();
    }
    PrintMessages(result);
    if (!result.errors.empty()) {
        std::fprintf(stderr, "%s: %zu error(s), %zu warning(s); the pack %s%s\n",
                     directory.string().c_str(), result.errors.size(), result.warnings.size(),
                     result.Ok() ? "fails the check" : "does not load",
                     options.strict ? " (warnings count as errors under --strict)" : "");
        return 1;
    }
    std::printf("%s: %s; %zu warning(s)\n", directory.string().c_str(),
                data::loader::ContentSummary(*result.database).c_str(), result.warnings.size());
    std::printf("%s\n", data::loader::LooksSummary(*result.database).c_str());
    std::printf("%s\n", data::loader::SoundsSummary(*result.database).c_str());
    std::printf("%s\n", languages.summary.c_str());
    if (!result.database->languages.empty()) std::printf("%s\n", languages.definitions.c_str());
    return 0;
}

int Export(const ContentOptions& options) {
    const auto result = data::loader::LoadContentPack(PackDirectory(options));
    if (!result.Ok()) {
        PrintMessages(result);
        return 1;
    }
    for (const std::string& line : data::loader::ExportLines(*result.database)) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}

int Odds(const ContentOptions& options) {
    const auto result = data::loader::LoadContentPack(PackDirectory(options));
    if (!result.Ok()) {
        PrintMessages(result);
        return 1;
    }
    const auto& boxes = result.database->LootBoxes();
    const data::LootBox* const* found = boxes.Find(options.box);
    if (found == nullptr || *found == nullptr) {
        std::string known;
        for (const auto& [id, box] : boxes) known += (known.empty() ? "" : ", ") + id;
        std::fprintf(stderr, "no loot box \"%s\" in the content pack; loot boxes: %s\n",
                     options.box.c_str(), known.empty() ? "(none)" : known.c_str());
        return 2;
    }
    const data::LootBox& box = **found;
    if (options.pack < 0 || static_cast<size_t>(options.pack) >= box.lootboxPacks.size()) {
        std::fprintf(stderr, "--pack must be between 0 and %zu for loot box \"%s\"\n",
                     box.lootboxPacks.size() == 0 ? 0 : box.lootboxPacks.size() - 1,
                     box.Id().c_str());
        return 2;
    }
    // A million purchases of a ten-reward pack take a few seconds; more is no better a test.
    if (options.draws < 1 || options.draws > 1000000) {
        std::fprintf(stderr, "--draws must be between 1 and 1000000\n");
        return 2;
    }
    engine::RandomGenerator random(options.seed);
    const size_t pack = static_cast<size_t>(options.pack);
    const auto odds = data::loader::DrawOdds(box, pack, options.draws, random);
    for (const std::string& line : data::loader::OddsReport(box, pack, odds)) {
        std::printf("%s\n", line.c_str());
    }
    return odds.agree ? 0 : 1;
}

}  // namespace

Command AddContentCommand(CLI::App& app, const std::string& executable) {
    auto options = std::make_shared<ContentOptions>();
    options->executable = executable;
    Command command;
    command.app = app.add_subcommand("content", "Validate or export a content pack");
    command.app->require_subcommand(1);
    CLI::App* check = command.app->add_subcommand(
        "check", "Load a content pack and print what it holds, or every error (exit 1)");
    CLI::App* exportJson = command.app->add_subcommand(
        "export-json", "Print one line per definition: kind, tab, id, tab, JSON form");
    for (CLI::App* sub : {check, exportJson}) {
        sub->add_option("DIR", options->directory,
                        "Pack directory (default: the shipped content/default)");
    }
    check->add_flag("--strict", options->strict, "Fail on warnings too (exit 1)");
    CLI::App* odds = command.app->add_subcommand(
        "odds", "Draw a loot box many times and test the draws against its stated chances");
    odds->add_option("BOX", options->box, "The loot box id")->required();
    odds->add_option("--pack", options->pack, "Which of its packs is bought, from 0 (default 0)");
    odds->add_option("--draws", options->draws, "How many purchases of that pack (default 10000)");
    odds->add_option("--seed", options->seed, "The draws' seed (default 1)");
    odds->add_option("--content", options->directory,
                     "Pack directory (default: the shipped content/default)");
    const Command texts = AddContentTextsCommand(*command.app, executable);
    command.run = [options, check, odds, texts] {
        if (check->parsed()) return Check(*options);
        if (texts.app->parsed()) return texts.run();
        return odds->parsed() ? Odds(*options) : Export(*options);
    };
    return command;
}

}  // namespace vantorra::cli
