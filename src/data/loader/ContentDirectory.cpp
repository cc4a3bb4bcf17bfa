// Finding the shipped content pack; see ContentDirectory.h for the order of the candidates.
#include "data/loader/ContentDirectory.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace vantorra::data::loader {

// Collects candidate directories in order of preference and returns the first that exists. The
// environment variable outranks the places around the executable, and the source tree comes last.
std::filesystem::path DefaultContentDirectory(const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> candidates;
    if (const char* fromEnvironment = std::getenv("VANTORRA_CONTENT_DIR")) {
        if (*fromEnvironment != '\0') candidates.emplace_back(fromEnvironment);
    }
    if (!executable.empty()) {
        std::error_code code;
        // Links are followed, so an executable started through a symlink is searched around its
        // real location.
        std::filesystem::path resolved = std::filesystem::weakly_canonical(executable, code);
        if (code) resolved = executable;
        const std::filesystem::path dir = resolved.parent_path();
        candidates.push_back(dir / "content" / "default");
        candidates.push_back(dir.parent_path() / "content" / "default");
        candidates.push_back(dir.parent_path() / "share" / "vantorra" / "content" / "default");
    }
    // Added without a condition, so the list is never empty and back() below is valid.
    candidates.emplace_back(VANTORRA_CONTENT_SOURCE_DIR);
    for (const auto& candidate : candidates) {
        // With an error code, a candidate that cannot be examined is skipped instead of throwing.
        std::error_code code;
        if (std::filesystem::is_directory(candidate, code)) return candidate;
    }
    return candidates.back();
}

}  // namespace vantorra::data::loader
