// Linked into every test program (vantorra_test_home in the top CMakeLists.txt): before main, and
// so before any test asks the device for its data directory, XDG_DATA_HOME and HOME point to the
// program's own folder under the build tree. A test, or a binary it runs, that falls back on the
// default data directory then writes there and never into the player's own.
#include <cstdlib>
#include <string>

namespace {
const bool kHomesSet = [] {
    const std::string home = VANTORRA_TEST_HOME;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/xdg").c_str(), 1);
    return true;
}();
}  // namespace
