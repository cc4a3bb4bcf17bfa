// Reading the layer rules and checking includes and CMake links against them.
#include "LayerRules.h"

#include <regex>
#include <sstream>

namespace vantorra::layers {

namespace {

// Turns three descriptions of the folder structure, the rules text, the CMake files and a Mermaid
// diagram, into the same map from a folder to the folders it uses directly. CheckIncludes tests
// source files against the rules, and CompareLinks reports where another map differs from them.
// Includes are judged by everything reachable through the rules, while the comparison looks at
// direct links only. Problems are collected as text and the work goes on, so one pass reports them
// all.
std::string StripComment(std::string line) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    return line;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The folders come out in sorted order because they are held in a set, so equal sets always give
// equal text.
std::string Join(const std::set<std::string>& folders) {
    if (folders.empty()) return "(nothing)";
    std::string joined;
    for (const std::string& folder : folders) joined += (joined.empty() ? "" : " ") + folder;
    return joined;
}

// "engine/widgets/Slider.h" gives "engine/widgets", and a path without a slash gives an empty
// string, which ends the climb in FolderOf.
std::string ParentFolder(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

}  // namespace

// Reads lines such as "ui: engine base". Bad lines are reported in errors and left out of the
// result, so callers need to look at errors before relying on the links.
FolderLinks ParseLayerRules(std::string_view text, std::vector<std::string>& errors) {
    FolderLinks links;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = StripComment(line);
        if (Words(line).empty()) continue;
        const size_t colon = line.find(':');
        const std::vector<std::string> folder =
            Words(colon == std::string::npos ? line : line.substr(0, colon));
        // Exactly one word must stand before the colon, so both ": engine" and "ui engine: base"
        // are refused.
        if (colon == std::string::npos || folder.size() != 1) {
            errors.push_back("line " + std::to_string(number) +
                             ": expected \"folder: used folders\", got \"" + line + "\"");
            continue;
        }
        // The first line for a folder wins, and the second is reported without being merged in.
        if (links.count(folder[0]) != 0) {
            errors.push_back("line " + std::to_string(number) + ": " + folder[0] +
                             " has a second line");
            continue;
        }
        // Creates the entry even when nothing follows the colon. A folder that uses nothing is
        // thus still known, which differs from a folder without a rule.
        std::set<std::string>& uses = links[folder[0]];
        for (const std::string& used : Words(line.substr(colon + 1)))
            if (used != folder[0]) uses.insert(used);
    }
    // Runs after all lines are read, because a folder may be used above the line that defines it.
    for (const auto& [folder, uses] : links) {
        for (const std::string& used : uses) {
            if (links.count(used) == 0)
                errors.push_back(folder + " uses " + used + ", which has no line of its own");
        }
    }
    return links;
}

// Collects the folder itself and everything it uses directly or through others. With "a: b" and
// "b: c", a reaches a, b and c.
std::set<std::string> Reachable(const FolderLinks& links, const std::string& folder) {
    std::set<std::string> seen{folder};
    std::vector<std::string> todo{folder};
    while (!todo.empty()) {
        const std::string next = todo.back();
        todo.pop_back();
        const auto found = links.find(next);
        if (found == links.end()) continue;
        // A folder is queued only the first time it is seen, so the loop ends even if the rules
        // contain a cycle.
        for (const std::string& used : found->second)
            if (seen.insert(used).second) todo.push_back(used);
    }
    return seen;
}

// Climbs from the file towards the root and returns the nearest folder that has a rule. With rules
// for "ui" and "ui/cards", the file "ui/cards/a/B.h" belongs to "ui/cards". The result is empty if
// no level has one.
std::string FolderOf(const FolderLinks& links, std::string_view path) {
    for (std::string folder = ParentFolder(path); !folder.empty(); folder = ParentFolder(folder)) {
        if (links.count(folder) != 0) return folder;
    }
    return {};
}

std::vector<std::string> CheckIncludes(const FolderLinks& links,
                                       const std::vector<SourceFile>& sources) {
    // Matches only includes in double quotes, so system headers in angle brackets are passed over.
    // It is static so that the pattern is compiled once.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> violations;
    for (const SourceFile& file : sources) {
        const std::string folder = FolderOf(links, file.path);
        // Without a rule there is nothing to judge the includes by, so the file gets this one
        // violation and its lines are skipped.
        if (folder.empty()) {
            violations.push_back("src/" + file.path +
                                 ": no rule for its folder in docs/layers.txt");
            continue;
        }
        const std::set<std::string> allowed = Reachable(links, folder);
        std::istringstream in(file.text);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string included = match[1];
            // A quoted include outside our folders (none today) is not ours to judge.
            const std::string target = FolderOf(links, included);
            if (target.empty() || allowed.count(target) != 0) continue;
            violations.push_back("src/" + file.path + ":" + std::to_string(number) +
                                 ": includes \"" + included + "\": " + folder + " may not use " +
                                 target);
        }
    }
    return violations;
}

// Works in two passes, since a target may be linked in one file and declared in another that is
// read later. If "ui" is declared in folder ui and links "engine" from folder engine, the result
// has ui using engine.
FolderLinks CMakeFolderLinks(const std::vector<SourceFile>& cmakeFiles) {
    static const std::regex target(R"(\badd_(?:library|executable)\s*\(\s*([A-Za-z0-9_]+))");
    // The part in brackets may contain line breaks, so a call spread over several lines is found
    // too. That is why the search runs over the whole text and not line by line.
    static const std::regex link(R"(\btarget_link_libraries\s*\(([^)]*)\))");
    std::map<std::string, std::string> folderOfTarget;
    std::map<std::string, std::string> uncommented;
    for (const SourceFile& file : cmakeFiles) {
        std::istringstream in(file.text);
        std::string text;
        // Comments go first, so that a target named only in a comment is not counted and a closing
        // bracket in one does not end a call early.
        for (std::string line; std::getline(in, line);) text += StripComment(line) + "\n";
        uncommented[file.path] = text;
        for (std::sregex_iterator it(text.begin(), text.end(), target), end; it != end; ++it)
            folderOfTarget[(*it)[1]] = ParentFolder(file.path);
    }
    FolderLinks links;
    for (const auto& [path, text] : uncommented) {
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::vector<std::string> words = Words((*it)[1]);
            if (words.empty() || folderOfTarget.count(words[0]) == 0) continue;
            const std::string& from = folderOfTarget[words[0]];
            std::set<std::string>& uses = links[from];
            // Word 0 is the target being linked. Keywords such as PUBLIC and outside libraries
            // need no special case, as they are not among the declared targets and drop out at the
            // lookup.
            for (size_t i = 1; i < words.size(); ++i) {
                const auto found = folderOfTarget.find(words[i]);
                if (found != folderOfTarget.end() && found->second != from)
                    uses.insert(found->second);
            }
        }
    }
    // A folder whose targets link nothing of ours still has its (empty) rule.
    for (const auto& [name, folder] : folderOfTarget) links[folder];
    return links;
}

// Reads only the first Mermaid block in the text. Without such a block the first loop uses up the
// input and the result is empty.
FolderLinks MermaidFolderLinks(std::string_view markdown) {
    static const std::regex node(R"re(^\s*([A-Za-z0-9_]+)(?:\["([^"]+)"\])?\s*$)re");
    static const std::regex arrow(R"(^\s*([A-Za-z0-9_]+)\s*-->\s*([A-Za-z0-9_]+)\s*$)");
    std::istringstream in{std::string(markdown)};
    std::string line;
    while (std::getline(in, line) && line.rfind("```mermaid", 0) != 0) {
    }
    std::map<std::string, std::string> folderOfId;
    // Kept by id until the block ends, because a node's label may come after an arrow that uses
    // it.
    std::vector<std::pair<std::string, std::string>> arrows;
    while (std::getline(in, line) && line.rfind("```", 0) != 0) {
        std::smatch match;
        if (std::regex_match(line, match, arrow)) {
            arrows.emplace_back(match[1], match[2]);
        } else if (std::regex_match(line, match, node) && match[1] != "graph") {
            // A line like a["engine/widgets"] maps a to that folder, while a bare word stands for
            // itself.
            folderOfId[match[1]] = match[2].matched ? std::string(match[2]) : std::string(match[1]);
        }
    }
    const auto folder = [&](const std::string& id) {
        const auto found = folderOfId.find(id);
        return found != folderOfId.end() ? found->second : id;
    };
    FolderLinks links;
    // Gives every declared node an entry, so one without outgoing arrows still counts as a folder
    // that uses nothing.
    for (const auto& [id, name] : folderOfId) links[name];
    for (const auto& [from, to] : arrows) links[folder(from)].insert(folder(to));
    return links;
}

// Walks through the folders of both maps in sorted order and gives at most one message for each.
// If the rules say "ui: engine" and the other side also has base, the message lists "engine"
// against "base engine".
std::vector<std::string> CompareLinks(const FolderLinks& rules, const FolderLinks& other,
                                      std::string_view otherName) {
    const std::string name(otherName);
    std::set<std::string> folders;
    for (const auto& [folder, uses] : rules) folders.insert(folder);
    for (const auto& [folder, uses] : other) folders.insert(folder);
    std::vector<std::string> differences;
    for (const std::string& folder : folders) {
        const auto rule = rules.find(folder);
        const auto theirs = other.find(folder);
        // A folder missing from the rules must have come from the other map, so theirs is valid
        // here.
        if (rule == rules.end()) {
            differences.push_back(folder + ": no line in docs/layers.txt; " + name + " says " +
                                  Join(theirs->second));
        } else if (theirs == other.end()) {
            differences.push_back(folder + ": docs/layers.txt has a line; " + name +
                                  " has no such folder");
        } else if (rule->second != theirs->second) {
            differences.push_back(folder + ": docs/layers.txt says " + Join(rule->second) + "; " +
                                  name + " says " + Join(theirs->second));
        }
    }
    return differences;
}

}  // namespace vantorra::layers
