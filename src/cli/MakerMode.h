// The maker's mode of `vantorra play --maker`: a content maker's run of the game with every stage
// open, currency and items granted on request and the clock moved on by script, under a banner
// that says so. It keeps its own data directory (beside the player's, never inside it) unless
// --data-dir names one, so a player's progress is never touched. Script commands it adds:
//   advance-clock 10m        moves the game's clock on (s, m, h or d; "90" is seconds)
//   grant GEM 1000           adds an amount of a currency to the logged-in player
//   grant-item AERIN [N]     adds N (1) of an item definition
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vantorra::data {
class GameDatabase;
}
namespace vantorra::engine {
class World;
}
namespace vantorra::frontend {
class ScriptDriver;
}

namespace vantorra::cli {

inline constexpr const char* kMakerBannerText =
    "MAKER'S MODE: every stage open, grants by script; a separate data directory";

// `base` with "-maker" added to its name: ~/.local/share/vantorra-maker for the usual one.
std::filesystem::path MakerDataDirectory(const std::filesystem::path& base);

// Every stage of the content opens from the start (the content itself is not changed on disk).
void OpenEveryStage(data::GameDatabase& database);

// The banner, on a canvas above every scene's for the whole run (Maker/Banner).
void AddMakerBanner(engine::World& world);

// "10m", "90s", "2h", "1d" or "90" (seconds) as ticks; false for anything else or above a year.
bool ParseDuration(const std::string& text, int64_t& ticks);

// The three commands above, working on the running game's service.
void AddMakerCommands(frontend::ScriptDriver& script);

}  // namespace vantorra::cli
