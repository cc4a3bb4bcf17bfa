// The layer rules of src/: which folder (library) may include which, read from docs/layers.txt,
// and the two checks that keep them true: every #include against the rules, and the rules
// against the target_link_libraries of the CMake files. Plain functions over in-memory files, so
// that a tiny tree can show each check failing.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantorra::layers {

// A file by its path under src/ ("battle/BattleHost.cpp") and its text.
struct SourceFile {
    std::string path;
    std::string text;
};

// For each folder, the folders it links directly (its own folder not listed).
using FolderLinks = std::map<std::string, std::set<std::string>>;

// Lines "folder: used used ..."; '#' starts a comment. Malformed lines, a folder named twice and
// a used folder without a line of its own are added to `errors`.
FolderLinks ParseLayerRules(std::string_view text, std::vector<std::string>& errors);

// The folders a folder may include: its own and every folder its links reach.
std::set<std::string> Reachable(const FolderLinks& links, const std::string& folder);

// The library folder a path under src/ belongs to: the deepest folder with a rule; empty when
// none has one.
std::string FolderOf(const FolderLinks& links, std::string_view path);

// One line per include a folder may not use:
//   src/battle/A.cpp:7: includes "ui/B.h": battle may not use ui
// and one per source file in a folder without a rule.
std::vector<std::string> CheckIncludes(const FolderLinks& links,
                                       const std::vector<SourceFile>& sources);

// The links of the CMake files (path "<folder>/CMakeLists.txt"), as folders: each add_library or
// add_executable names a target of that folder, and each target_link_libraries of ours adds the
// folders of the targets it names. Folders whose file defines no target are left out.
FolderLinks CMakeFolderLinks(const std::vector<SourceFile>& cmakeFiles);

// The arrows of the first ```mermaid block of a markdown text: `id["folder"]` names a node (a
// bare id is its own folder), `a --> b` says a links b.
FolderLinks MermaidFolderLinks(std::string_view markdown);

// One line per folder whose rules differ from `other` (named `otherName`), naming both sides.
std::vector<std::string> CompareLinks(const FolderLinks& rules, const FolderLinks& other,
                                      std::string_view otherName);

}  // namespace vantorra::layers
