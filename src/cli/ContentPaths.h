// Where the commands find the content pack when none is named.
#pragma once

#include <filesystem>
#include <string>

namespace vantorra::cli {

// `given` when set, else the shipped pack found from the running executable.
std::filesystem::path ContentDirectoryOrDefault(const std::string& given, const std::string& argv0);

// "3 content warnings: run `vantorra content check`" for the commands that load a pack and go on,
// or "" when it loaded without any.
std::string ContentWarningsLine(size_t warnings);

}  // namespace vantorra::cli
