// The layers of src/ stay true: every #include keeps to docs/layers.txt, and docs/layers.txt says
// what the CMake files link. The checks themselves are shown failing on a tiny tree first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LayerRules.h"

namespace vantorra::layers {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string rather than an error, so callers see a
// missing file as one with no content. Binary mode hands the line endings over as they are stored.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under src/ whose name passes `keep`, by its path under src/.
template <class Keep>
std::vector<SourceFile> SourceTree(Keep keep) {
    // VANTORRA_SOURCE_DIR has to be a string literal set by the build. If src/ does not exist, the
    // directory iterator below throws and the calling test fails there.
    const fs::path src = fs::path(VANTORRA_SOURCE_DIR) / "src";
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        // generic_string() writes forward slashes on every platform, giving paths such as
        // "battle/BattleHost.cpp", the form in which the rules name folders. The walk order is
        // unspecified, so nothing may rely on the order of the result.
        if (entry.is_regular_file() && keep(entry.path()))
            files.push_back(
                {fs::relative(entry.path(), src).generic_string(), ReadFile(entry.path())});
    }
    return files;
}

// Parse errors are recorded as non-fatal failures: the calling test is marked failed but still
// goes on with the rules that could be read, so one run shows both the bad lines and the
// differences they lead to.
FolderLinks CommittedRules() {
    std::vector<std::string> errors;
    FolderLinks rules =
        ParseLayerRules(ReadFile(fs::path(VANTORRA_SOURCE_DIR) / "docs/layers.txt"), errors);
    for (const std::string& error : errors) ADD_FAILURE() << "docs/layers.txt: " << error;
    return rules;
}

// Ends each entry with a newline, so a whole list can be compared as one string, order included;
// an empty list becomes "".
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// engine at the bottom, ui and battle on it, screens over both.
constexpr const char* kTinyRules = R"(# bottom-up
engine:
ui: engine
battle: engine
screens: ui battle   # the stage screens start battles
)";

TEST(LayerRulesTest, AnIncludeOfAFolderNotReachedIsNamedWithFileLineAndRule) {
    std::vector<std::string> errors;
    const FolderLinks rules = ParseLayerRules(kTinyRules, errors);
    ASSERT_TRUE(errors.empty()) << Lines(errors);
    const std::vector<SourceFile> tree = {
        {"engine/World.h", "#pragma once\n#include <vector>\n"},
        {"ui/Panel.h", "#include \"engine/World.h\"\n"},
        // Through ui, screens reaches engine too; its own folder is always allowed.
        {"screens/Shop.cpp",
         "#include \"screens/Shop.h\"\n#include \"engine/World.h\"\n#include \"battle/Unit.h\"\n"},
        {"battle/Unit.cpp",
         "#include \"battle/Unit.h\"\n// #include \"ui/Panel.h\" in a comment is not an include\n"
         "  #  include \"ui/Panel.h\"\n#include \"imgui.h\"\n"},
        {"tools/Stray.cpp", "\n"},
    };
    EXPECT_EQ(Lines(CheckIncludes(rules, tree)),
              "src/battle/Unit.cpp:3: includes \"ui/Panel.h\": battle may not use ui\n"
              "src/tools/Stray.cpp: no rule for its folder in docs/layers.txt\n");
}

// A repeated line is reported and its uses are dropped: had "engine: ui" been merged, ui, which
// has no valid line here, would be reported as well. The check for folders without a line has no
// line number and comes last, as it needs the whole file read first.
TEST(LayerRulesTest, RulesFileMistakesAreReported) {
    std::vector<std::string> errors;
    ParseLayerRules("engine:\nui engine\nengine: ui\nbattle: engine physics\n", errors);
    EXPECT_EQ(Lines(errors),
              "line 2: expected \"folder: used folders\", got \"ui engine\"\n"
              "line 3: engine has a second line\n"
              "battle uses physics, which has no line of its own\n");
}

TEST(LayerRulesTest, TheCMakeLinksAreReadAsFoldersAndComparedWithTheRules) {
    const std::vector<SourceFile> cmake = {
        {"engine/CMakeLists.txt",
         "add_library(vantorra_engine a.cpp)\n"
         "target_link_libraries(vantorra_engine PUBLIC fmt::fmt)\n"},
        {"ui/CMakeLists.txt",
         "add_library(vantorra_ui b.cpp)  # the panels\n"
         "target_link_libraries(vantorra_ui PUBLIC\n"
         "    vantorra_engine PRIVATE ${SOME_LIB})  # vantorra_battle\n"},
        {"battle/CMakeLists.txt",
         "add_library(vantorra_battle c.cpp)\n"
         "target_link_libraries(vantorra_battle PUBLIC vantorra_engine\n"
         "    vantorra_ui)\n"},
        {"scenes/CMakeLists.txt", "add_subdirectory(app)\n"},
    };
    const FolderLinks linked = CMakeFolderLinks(cmake);
    // fmt::fmt and ${SOME_LIB} are not targets of this tree and vanish, as do the PUBLIC and
    // PRIVATE keywords. The trailing comment must be cut off, or ui would seem to link battle.
    // scenes defines no target, so it has no entry at all, while engine keeps an empty one.
    EXPECT_EQ(linked,
              (FolderLinks{{"engine", {}}, {"ui", {"engine"}}, {"battle", {"engine", "ui"}}}));
    std::vector<std::string> errors;
    EXPECT_EQ(Lines(CompareLinks(ParseLayerRules("engine:\nui: engine\nbattle: engine\n"
                                                 "screens: ui\n",
                                                 errors),
                                 linked, "CMake")),
              "battle: docs/layers.txt says engine; CMake says engine ui\n"
              "screens: docs/layers.txt has a line; CMake has no such folder\n");
}

TEST(LayerRulesTest, TheArrowsOfTheDrawnGraphAreReadAsFolders) {
    const FolderLinks drawn = MermaidFolderLinks(R"(Some text.

```mermaid
graph TD
    battle_screens["battle/screens"]
    battle
    engine
    battle_screens --> battle
    battle --> engine
```
After the graph: a --> b is not an arrow.
)");
    // The label replaces the id, so battle_screens is stored as "battle/screens". engine has no
    // outgoing arrow yet still gets an entry, and reading stops at the closing fence.
    EXPECT_EQ(drawn, (FolderLinks{
                         {"battle/screens", {"battle"}}, {"battle", {"engine"}}, {"engine", {}}}));
}

TEST(LayersTest, TheRulesFileSaysWhatTheCMakeFilesLink) {
    const FolderLinks rules = CommittedRules();
    const auto cmake =
        SourceTree([](const fs::path& path) { return path.filename() == "CMakeLists.txt"; });
    // Direct links are compared, not reachable ones, so a link added in CMake needs its own entry
    // in the rules even where another folder already leads there.
    const std::vector<std::string> differences =
        CompareLinks(rules, CMakeFolderLinks(cmake), "CMake");
    EXPECT_TRUE(differences.empty()) << Lines(differences);
}

TEST(LayersTest, TheArchitectureGraphDrawsTheRules) {
    const FolderLinks drawn =
        MermaidFolderLinks(ReadFile(fs::path(VANTORRA_SOURCE_DIR) / "docs/architecture.md"));
    const std::vector<std::string> differences =
        CompareLinks(CommittedRules(), drawn, "the graph in docs/architecture.md");
    EXPECT_TRUE(differences.empty()) << Lines(differences);
}

TEST(LayersTest, EveryIncludeUnderSrcKeepsToTheLayers) {
    const FolderLinks rules = CommittedRules();
    const auto sources = SourceTree([](const fs::path& path) {
        return path.extension() == ".h" || path.extension() == ".cpp";
    });
    // Without this an empty source list would produce no violations and the test would pass having
    // checked nothing.
    ASSERT_FALSE(sources.empty()) << "no sources found under " VANTORRA_SOURCE_DIR "/src";
    const std::vector<std::string> violations = CheckIncludes(rules, sources);
    EXPECT_TRUE(violations.empty()) << Lines(violations);
}

}  // namespace
}  // namespace vantorra::layers
