// The subcommands of `vantorra`. Each registers itself on the app and answers a runner that main
// calls once parsing is done (so global options such as --data-dir already apply).
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace vantorra::cli {

// Runs the parsed subcommand and answers the exit code.
using CommandRunner = std::function<int()>;

struct Command {
    CLI::App* app = nullptr;
    CommandRunner run;
};

Command AddPlayCommand(CLI::App& app);
// `executable` (argv[0]) is where the shipped content pack is looked for first.
Command AddContentCommand(CLI::App& app, const std::string& executable);
// `vantorra content texts export|import` under `content`: TextsCommand.cpp.
Command AddContentTextsCommand(CLI::App& content, const std::string& executable);
Command AddServiceCommand(CLI::App& app, const std::string& executable);
// `vantorra preview`: PreviewCommand.cpp.
Command AddPreviewCommand(CLI::App& app, const std::string& executable);

// A window size written "WxH" (play --size, ui lint --size); false unless each side is 16..8192.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// The --language of play and ui lint: true when `given` is empty or one of the pack's languages,
// else false with `error` naming the ones it has.
bool CheckLanguageOption(const std::vector<std::string>& packLanguages, const std::string& given,
                         std::string& error);

}  // namespace vantorra::cli
