// The `vantorra` command line: global options, then one subcommand per tool.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Device.h"
#include "engine/Settings.h"

namespace {

int Play() {
    std::puts("Vantorra: the game is not built yet. Run scripts/test to see what is.");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Vantorra: a turn-based hero-collection RPG", "vantorra"};
    app.set_version_flag("--version", std::string("vantorra ") + VANTORRA_VERSION);
    std::string dataDirectory;
    app.add_option("--data-dir", dataDirectory,
                   "Where settings, the device identifier and the databases live")
        ->type_name("DIR");
    app.require_subcommand(0, 1);

    auto* play = app.add_subcommand("play", "Start the game");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    if (!dataDirectory.empty()) {
        vantorra::engine::Device::SetDataDirectory(std::filesystem::absolute(dataDirectory));
    }
    if (play->parsed()) return Play();
    std::fputs(app.help().c_str(), stdout);
    return 0;
}
