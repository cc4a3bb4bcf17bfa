// The habits every `vantorra` command shares: its exit codes, the nearest name for a mistyped
// subcommand or flag, and the log level the tools run at. main.cpp applies them.
//
// Exit codes, the same for every subcommand:
//   0  done (for ui lint: no findings; for content check: the pack loads)
//   1  the work failed or found faults: a pack that does not load, a save that cannot be
//      opened, a lost battle run, findings of ui lint, a failing script
//   2  the command line is wrong: an unknown subcommand or flag, a bad value, a missing option
//      (ui lint also answers 2 when a screen cannot be reached)
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace vantorra::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The name in `known` closest to `typed` (transposed letters count as one edit), or "" when
// none is close enough to be what was meant: "plya" finds "play", "xyz" nothing.
std::string NearestName(const std::string& typed, const std::vector<std::string>& known);

// For a command line the parser refused, the first word that names no subcommand or flag where
// it stands, with the nearest one: "unknown subcommand \"plya\"; did you mean \"play\"?". Empty
// when every word is known (the fault is elsewhere: a value, a missing option).
std::string UnknownWordHint(const CLI::App& app, const std::vector<std::string>& args);

// The --log-level (or --quiet) of the command line, once main has parsed it; empty when not
// given, so that each tool keeps its own quieter default.
std::optional<engine::LogLevel> GivenLogLevel();
void SetGivenLogLevel(std::optional<engine::LogLevel> level);

}  // namespace vantorra::cli
