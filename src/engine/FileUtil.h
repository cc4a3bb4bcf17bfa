// Small file helpers shared by the settings store and the device identifier.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantorra::engine {

// Writes through a temporary file in the same directory, fsyncs it and renames it over `path`,
// so a crash leaves either the old or the new content. The file gets `mode` (default: owner only).
// Throws std::runtime_error naming the path on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         unsigned mode = 0600);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Creates the directory and its parents; new directories are owner-only.
void EnsureDirectory(const std::filesystem::path& directory);

}  // namespace vantorra::engine
