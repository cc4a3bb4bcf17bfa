// `vantorra content check [DIR]` and `vantorra content export-json [DIR]`: validate a content pack
// and print its definitions' JSON forms. DIR defaults to the shipped pack (ContentDirectory.h).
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
#include "data/loader/LanguageReport.h"
#include "localisation/DefaultLocale.h"
#include "scenes/app/SceneTexts.h"

namespace vantorra::cli {

namespace {

struct ContentOptions {
    std::string directory;
    std::string executable;
};

std::filesystem::path PackDirectory(const ContentOptions& options) {
    return ContentDirectoryOrDefault(options.directory, options.executable);
}

// `check` prints its findings as its output; `export-json` keeps stdout for the export.
void PrintMessages(const data::loader::ContentLoadResult& result, std::FILE* out) {
    for (const auto& error : result.errors) {
        std::fprintf(out, "error: %s\n", error.ToString().c_str());
    }
    for (const auto& warning : result.warnings) {
        std::fprintf(out, "warning: %s\n", warning.ToString().c_str());
    }
}

// The keys the game reads by name; every one needs a text in some language.
std::vector<std::string> UsedTextKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, text] : app::DefaultLocale::Texts()) keys.push_back(key);
    for (const char* key : scenes::SceneTexts::Keys()) keys.push_back(key);
    return keys;
}

int CheckLanguages(const data::GameDatabase& db) {
    const auto findings = data::loader::CheckLanguages(db, UsedTextKeys());
    for (const auto& error : findings.errors) std::printf("error: %s\n", error.ToString().c_str());
    for (const auto& warning : findings.warnings) {
        std::printf("warning: %s\n", warning.ToString().c_str());
    }
    std::printf("%s\n", findings.summary.c_str());
    return findings.errors.empty() ? 0 : 1;
}

int Check(const ContentOptions& options) {
    const std::filesystem::path directory = PackDirectory(options);
    const auto result = data::loader::LoadContentPack(directory);
    PrintMessages(result, stdout);
    if (!result.Ok()) {
        std::printf("%s: %zu error(s), %zu warning(s); the pack does not load\n",
                    directory.string().c_str(), result.errors.size(), result.warnings.size());
        return 1;
    }
    std::printf("%s: %s; %zu warning(s)\n", directory.string().c_str(),
                data::loader::ContentSummary(*result.database).c_str(), result.warnings.size());
    std::printf("%s\n", data::loader::LooksSummary(*result.database).c_str());
    return CheckLanguages(*result.database);
}

int Export(const ContentOptions& options) {
    const auto result = data::loader::LoadContentPack(PackDirectory(options));
    if (!result.Ok()) {
        PrintMessages(result, stderr);
        return 1;
    }
    for (const std::string& line : data::loader::ExportLines(*result.database)) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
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
    command.run = [options, check] { return check->parsed() ? Check(*options) : Export(*options); };
    return command;
}

}  // namespace vantorra::cli
