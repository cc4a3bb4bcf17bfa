// The `vantorra` command line: global options, then one subcommand per tool (see Commands.h).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "engine/Device.h"

namespace vantorra::cli {
// `vantorra battle`: BattleCommand.cpp.
Command AddBattleCommand(CLI::App& app, const std::string& executable);
// `vantorra balance`: BalanceCommand.cpp.
Command AddBalanceCommand(CLI::App& app, const std::string& executable);
// `vantorra ui lint`: UiLintCommand.cpp.
Command AddUiCommand(CLI::App& app);
}  // namespace vantorra::cli

int main(int argc, char** argv) {
    using namespace vantorra;
    CLI::App app{"Vantorra: a turn-based hero-collection RPG", "vantorra"};
    app.set_version_flag("--version", std::string("vantorra ") + VANTORRA_VERSION);
    std::string dataDirectory;
    app.add_option("--data-dir", dataDirectory,
                   "Where settings, the device identifier and the databases live")
        ->type_name("DIR");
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
    };

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    if (!dataDirectory.empty()) {
        engine::Device::SetDataDirectory(std::filesystem::absolute(dataDirectory));
    }
    for (const auto& command : commands) {
        if (command.app->parsed()) return command.run();
    }
    std::fputs(app.help().c_str(), stdout);
    return 0;
}
