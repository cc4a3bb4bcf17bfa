// The subcommands of `vantorra`. Each registers itself on the app and answers a runner that main
// calls once parsing is done (so global options such as --data-dir already apply).
#pragma once

#include <CLI/CLI.hpp>

#include <functional>

namespace vantorra::cli {

// Runs the parsed subcommand and answers the exit code.
using CommandRunner = std::function<int()>;

struct Command {
    CLI::App* app = nullptr;
    CommandRunner run;
};

Command AddPlayCommand(CLI::App& app);

}  // namespace vantorra::cli
