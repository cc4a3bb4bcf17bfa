// `vantorra service [--backend sqlite|docstore] [--db PATH] [--content DIR]`: the JSON-lines
// console over the game service.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "cli/ServiceConsole.h"
#include "engine/Device.h"
#include "engine/StopSignal.h"

namespace vantorra::cli {

namespace {
// Turns the command line into a ServiceConsoleOptions and hands it, with standard input, output
// and error, to RunServiceConsole. AddServiceCommand only declares the options; the parser fills
// one shared ServiceCommandOptions, so the returned command's run must be called after parsing.
// With --ops the run prints the operation list and ends before a store or content pack is opened.
struct ServiceCommandOptions {
    std::string backend = "sqlite";
    std::string db;
    std::string content;
    std::string executable;
    bool fastHash = false;
    bool ops = false;
    bool markdown = false;
};
}  // namespace

Command AddServiceCommand(CLI::App& app, const std::string& executable) {
    // Shared, because the parser keeps references to these fields and run reads them later: both
    // happen after this function has returned, when a local struct would be gone.
    auto options = std::make_shared<ServiceCommandOptions>();
    options->executable = executable;
    Command command;
    command.app = app.add_subcommand("service", "A JSON-lines console over the game service (stdin to stdout)");
    command.app->add_option("--backend", options->backend, "Where progress is stored")
        ->check(CLI::IsMember({"sqlite", "docstore"}))
        ->default_val("sqlite");
    command.app->add_option("--db", options->db,
                            "The database file (default: QelmarDb.sqlite3, or QelmarDb.db for docstore, in the "
                            "data directory)")
        ->type_name("PATH");
    command.app->add_option("--content", options->content, "The content pack (default: the shipped one)")
        ->type_name("DIR");
    command.app->add_flag("--fast-password-hash", options->fastHash,
                          "Hash passwords with the least cost (scripted tests only)");
    CLI::Option* ops = command.app->add_flag(
        "--ops", options->ops,
        "Print every operation with its argument names and JSON types, and exit");
    // needs(ops) makes the parser refuse --markdown without --ops, so run does not test for that
    // pair.
    command.app
        ->add_flag("--markdown", options->markdown,
                   "With --ops: print them as the table of docs/console.md")
        ->needs(ops);
    command.run = [options] {
        if (options->ops) {
            std::cout << (options->markdown ? ConsoleOperationsMarkdown()
                                            : ConsoleOperationsText());
            return 0;
        }
        ServiceConsoleOptions console;
        // The IsMember check lets only the two names through, so whatever is not docstore is
        // sqlite.
        const bool docStore = options->backend == "docstore";
        console.backend = docStore ? ServiceBackend::DocStore : ServiceBackend::Sqlite;
        // The default file name follows the backend, so neither store opens the other's file by
        // default. A path given with --db is taken as typed.
        console.dbPath = options->db.empty()
                             ? engine::Device::DataDirectory() / (docStore ? "QelmarDb.db" : "QelmarDb.sqlite3")
                             : std::filesystem::path(options->db);
        console.contentDir = ContentDirectoryOrDefault(options->content, options->executable);
        console.fastPasswordHash = options->fastHash;
        // stdin through a buffer that a stop signal wakes: a console waiting for its next line
        // ends on SIGINT or SIGTERM instead of waiting for a line that will not come.
        engine::StopAwareInput input(STDIN_FILENO);
        // The stream only borrows the buffer, so input is declared first and outlives it.
        std::istream in(&input);
        return RunServiceConsole(in, std::cout, std::cerr, console);
    };
    return command;
}

}  // namespace vantorra::cli
