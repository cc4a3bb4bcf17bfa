// `vantorra play`: starts the game.
#include <cstdio>

#include "cli/Commands.h"

namespace vantorra::cli {

Command AddPlayCommand(CLI::App& app) {
    Command command;
    command.app = app.add_subcommand("play", "Start the game");
    command.run = [] {
        std::puts("Vantorra: the game is not built yet. Run scripts/test to see what is.");
        return 0;
    };
    return command;
}

}  // namespace vantorra::cli
