// The `vantorra` command line: global options, then one subcommand per tool (see Commands.h);
// the exit codes and the habits all of them share are in CommandLine.h.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/StopSignal.h"

namespace vantorra::cli {
// `vantorra battle`: BattleCommand.cpp.
Command AddBattleCommand(CLI::App& app, const std::string& executable);
// `vantorra balance`: BalanceCommand.cpp.
Command AddBalanceCommand(CLI::App& app, const std::string& executable);
// `vantorra ui lint`: UiLintCommand.cpp.
Command AddUiCommand(CLI::App& app);
// `vantorra reset`: ResetCommand.cpp.
Command AddResetCommand(CLI::App& app);

namespace {
// `vantorra help [COMMAND...]`: the help of the program or of one (sub)command, on stdout.
int Help(const CLI::App& app, const std::vector<std::string>& names) {
    const CLI::App* at = &app;
    std::string usage = app.get_name();
    for (const std::string& name : names) {
        const CLI::App* found = nullptr;
        std::vector<std::string> known;
        for (const CLI::App* sub : at->get_subcommands([](const CLI::App*) { return true; })) {
            known.push_back(sub->get_name());
            if (sub->get_name() == name) found = sub;
        }
        if (found == nullptr) {
            const std::string nearest = NearestName(name, known);
            std::cerr << "vantorra help: no command \"" << name << "\""
                      << (nearest.empty() ? "" : "; did you mean \"" + nearest + "\"?") << "\n";
            return kExitUsage;
        }
        at = found;
        usage += " " + name;
    }
    // App::help hands over to the last subcommand parsed, which for the program itself is "help";
    // the formatter draws exactly the one asked for.
    std::fputs(at->get_formatter()->make_help(at, usage, CLI::AppFormatMode::Normal).c_str(),
               stdout);
    return kExitOk;
}
}  // namespace
}  // namespace vantorra::cli

int main(int argc, char** argv) {
    using namespace vantorra;
    CLI::App app{"Vantorra: a turn-based hero-collection RPG", "vantorra"};
    app.set_version_flag("--version", std::string("vantorra ") + VANTORRA_VERSION);
    app.footer(
        "Exit codes: 0 done, 1 the work failed or found faults, 2 the command line is wrong.\n"
        "Run \"vantorra help COMMAND\" for the options of a command.");
    std::string dataDirectory;
    app.add_option("--data-dir", dataDirectory,
                   "Where settings, the device identifier and the databases live")
        ->type_name("DIR");
    std::string logLevel;
    CLI::Option* level =
        app.add_option("--log-level", logLevel,
                       "Log lines shown on stderr: info (every service call), warning or error")
            ->type_name("LEVEL")
            ->check(CLI::IsMember({"info", "warning", "error"}));
    bool quiet = false;
    app.add_flag("--quiet", quiet, "Only errors in the log (as --log-level error)")
        ->excludes(level);
    app.require_subcommand(0, 1);
    // Global options may also follow the subcommand: `vantorra service --data-dir DIR`.
    app.fallthrough();

    const std::vector<cli::Command> commands = {
        cli::AddPlayCommand(app),
        cli::AddContentCommand(app, argc > 0 ? argv[0] : ""),
        cli::AddServiceCommand(app, argc > 0 ? argv[0] : ""),
        cli::AddBattleCommand(app, argc > 0 ? argv[0] : ""),
        cli::AddBalanceCommand(app, argc > 0 ? argv[0] : ""),
        cli::AddPreviewCommand(app, argc > 0 ? argv[0] : ""),
        cli::AddUiCommand(app),
        cli::AddResetCommand(app),
    };
    std::vector<std::string> helpNames;
    CLI::App* help = app.add_subcommand("help", "Show the help of vantorra or of a command");
    help->add_option("command", helpNames, "A command, such as play or ui lint");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& error) {
        // Every refusal of the command line is a usage error, exit 2, said on stderr with the
        // nearest name where a word was mistyped.
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        const std::string hint = cli::UnknownWordHint(app, args);
        std::cerr << "vantorra: " << (hint.empty() ? std::string(error.what()) : hint) << "\n"
                  << "Run \"vantorra help\" (or add --help) for the commands and options.\n";
        return cli::kExitUsage;
    }
    if (quiet) logLevel = "error";
    if (!logLevel.empty()) {
        const engine::LogLevel chosen = logLevel == "info"      ? engine::LogLevel::Info
                                        : logLevel == "warning" ? engine::LogLevel::Warning
                                                                : engine::LogLevel::Error;
        cli::SetGivenLogLevel(chosen);
        engine::Log::SetMinimumLevel(chosen);
    }
    if (!dataDirectory.empty()) {
        engine::Device::SetDataDirectory(std::filesystem::absolute(dataDirectory));
    }
    if (help->parsed()) return cli::Help(app, helpNames);
    for (const auto& command : commands) {
        if (!command.app->parsed()) continue;
        // Before any command runs, so a window's, a worker's and the console's loops all see it.
        engine::InstallStopSignals();
        const int code = command.run();
        if (const int signal = engine::StopSignalNumber(); signal != 0) {
            std::cerr << "vantorra: stopped by " << engine::StopSignalName(signal) << "\n";
            return engine::StopExitCode();
        }
        return code;
    }
    std::fputs(app.help().c_str(), stdout);
    return cli::kExitOk;
}
