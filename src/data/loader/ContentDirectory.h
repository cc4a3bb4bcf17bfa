// Where the shipped content pack is found when no directory is given.
#pragma once

#include <filesystem>

namespace vantorra::data::loader {

// The first of these that is a directory: $VANTORRA_CONTENT_DIR; content/default next to the
// executable, one level up (a build directory inside the repo), or under ../share/vantorra (an
// installed layout); finally the source tree's content/default that this build was made from.
// When none exists the last candidate is answered, so the caller's error names a real place.
std::filesystem::path DefaultContentDirectory(const std::filesystem::path& executable);

}  // namespace vantorra::data::loader
