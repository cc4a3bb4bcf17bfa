// Where the commands find the content pack when none is named.
#pragma once

#include <filesystem>
#include <string>

namespace vantorra::cli {

// `given` when set, else the shipped pack found from the running executable.
std::filesystem::path ContentDirectoryOrDefault(const std::string& given, const std::string& argv0);

}  // namespace vantorra::cli
