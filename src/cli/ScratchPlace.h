// A data directory of a tool's own: `ui lint`, `battle`, `preview` and `play --list-paths` play
// on scratch stores, and their logins, auto play and backend choice belong there too, never in
// the player's settings. Made fresh (mkdtemp, owner-only) under the temp directory and removed
// with everything in it when the place goes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vantorra::cli {

class ScratchPlace {
public:
    // A new place named "<prefix>-XXXXXX" that the device's data directory and the settings
    // point into. With `startFrom`, the settings begin as a copy of that file (a player's, which
    // is only read); a missing one starts empty. Empty with `error` set when no place can be made.
    static std::unique_ptr<ScratchPlace> Make(const std::string& prefix, std::string& error,
                                              const std::filesystem::path& startFrom = {});
    ~ScratchPlace();
    ScratchPlace(const ScratchPlace&) = delete;
    ScratchPlace& operator=(const ScratchPlace&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    explicit ScratchPlace(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace vantorra::cli
