// The shipped content pack, found from where the executable really is.
#include "cli/ContentPaths.h"

#include <system_error>

#include "data/loader/ContentDirectory.h"

namespace vantorra::cli {

std::filesystem::path ContentDirectoryOrDefault(const std::string& given, const std::string& argv0) {
    if (!given.empty()) return given;
    // argv[0] may be a bare name found on PATH; the kernel knows where the binary really is.
    std::error_code code;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", code);
    if (code) executable = argv0;
    return data::loader::DefaultContentDirectory(executable);
}

std::string ContentWarningsLine(size_t warnings) {
    if (warnings == 0) return {};
    return std::to_string(warnings) + (warnings == 1 ? " content warning" : " content warnings") +
           ": run `vantorra content check`";
}

}  // namespace vantorra::cli
