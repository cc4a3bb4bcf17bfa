// `vantorra reset [--maker] [--yes]`: start over by deleting the game's own files from the data
// directory, after saying which and getting a typed "yes". Only the names the game itself writes
// are touched, so whatever else a player keeps in that folder stays.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/MakerMode.h"
#include "engine/Device.h"

namespace vantorra::cli {

namespace {

namespace fs = std::filesystem;

// Everything the game writes into a data directory: its settings, the guest login's device id,
// the SQLite save with its journal files, and the document store with its lock file.
constexpr const char* kGameFiles[] = {
    "settings.json",        "device_id",   "QelmarDb.sqlite3", "QelmarDb.sqlite3-wal",
    "QelmarDb.sqlite3-shm", "QelmarDb.db", "QelmarDb.db-lock",
};

struct ResetOptions {
    bool maker = false;
    bool yes = false;
};

// A directory to clear: absent is fine (nothing to do), a link or anything but a directory is
// refused, since following it would delete files somewhere the game never put them.
bool CheckDirectory(const fs::path& directory, bool& exists) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(directory, error);
    exists = status.type() != fs::file_type::not_found;
    if (error && exists) {
        std::cerr << "vantorra reset: cannot look at " << directory << ": " << error.message()
                  << "\n";
        return false;
    }
    if (!exists) return true;
    if (fs::is_symlink(status)) {
        std::cerr << "vantorra reset: " << directory
                  << " is a link; nothing was deleted (give the folder it points to with "
                     "--data-dir)\n";
        return false;
    }
    if (!fs::is_directory(status)) {
        std::cerr << "vantorra reset: " << directory
                  << " is not a directory; nothing was deleted\n";
        return false;
    }
    return true;
}

// The game's files present in `directory`. A directory under one of the names is not the
// game's and is left, said once.
std::vector<fs::path> GameFilesIn(const fs::path& directory) {
    std::vector<fs::path> found;
    for (const char* name : kGameFiles) {
        const fs::path path = directory / name;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (status.type() == fs::file_type::not_found) continue;
        if (fs::is_directory(status)) {
            std::cerr << "vantorra reset: " << path
                      << " is a directory, not a file of the game; it stays\n";
            continue;
        }
        found.push_back(path);
    }
    return found;
}

int Reset(const ResetOptions& options) {
    fs::path base = engine::Device::DataDirectoryPath();
    // "dir/" would be looked at through a link named dir; the name itself is what is checked.
    if (!base.has_filename()) base = base.parent_path();
    std::vector<fs::path> directories = {base};
    if (options.maker) directories.push_back(MakerDataDirectory(base));

    std::vector<fs::path> files;
    std::vector<fs::path> folders;  // the maker's folder, removed once it is left empty
    for (size_t i = 0; i < directories.size(); ++i) {
        bool exists = false;
        if (!CheckDirectory(directories[i], exists)) return kExitFailed;
        if (!exists) continue;
        const std::vector<fs::path> found = GameFilesIn(directories[i]);
        files.insert(files.end(), found.begin(), found.end());
        if (i > 0) folders.push_back(directories[i]);
    }
    if (files.empty() && folders.empty()) {
        std::cout << "Nothing to delete: no file of the game in " << base.string()
                  << (options.maker ? " or its maker's folder" : "") << ".\n";
        return kExitOk;
    }

    std::cout << "This deletes your game's files (your save, settings and guest login):\n";
    for (const fs::path& file : files) std::cout << "  " << file.string() << "\n";
    for (const fs::path& folder : folders) {
        std::cout << "  " << folder.string() << " (the maker's folder, once it is empty)\n";
    }
    std::cout << "Nothing else is touched. Quit the game first.\n";
    if (!options.yes) {
        std::cout << "Type yes to delete them: " << std::flush;
        std::string answer;
        if (!std::getline(std::cin, answer) || answer != "yes") {
            std::cout << "\nNothing was deleted.\n";
            return kExitFailed;
        }
    }

    int code = kExitOk;
    for (const fs::path& file : files) {
        std::error_code error;
        if (!fs::remove(file, error) && error) {
            std::cerr << "vantorra reset: cannot delete " << file << ": " << error.message()
                      << "\n";
            code = kExitFailed;
        }
    }
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (fs::is_empty(folder, error) && !error) {
            fs::remove(folder, error);
        } else {
            std::cout << folder.string() << " holds files that are not the game's; it stays.\n";
        }
    }
    if (code == kExitOk) {
        std::cout << "Deleted. The next start is a first start: a new guest, a new save.\n";
    }
    return code;
}

}  // namespace

Command AddResetCommand(CLI::App& app) {
    auto options = std::make_shared<ResetOptions>();
    Command command;
    command.app = app.add_subcommand(
        "reset", "Start over: delete the game's own files from the data directory (asks first)");
    command.app->add_flag("--maker", options->maker,
                          "Also clear the maker's folder that play --maker keeps beside it");
    command.app->add_flag("--yes", options->yes, "Delete without asking");
    command.run = [options] { return Reset(*options); };
    return command;
}

}  // namespace vantorra::cli
