// The worked examples of the docs, read out of the Markdown itself so that the tests run exactly
// what a reader copies: a doc that drifts from the game fails its test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vantorra::test {

// One fenced block: the last non-blank line above it (a file name such as "`tiers.json`"), the
// word after the opening fence ("json") and the lines inside.
struct DocFence {
    std::string label;
    std::string info;
    std::string body;
};

// The fenced blocks of a Markdown file's section, in order: from the heading `section` (a whole
// line such as "## A complete small pack") to the next heading of the same or a higher level;
// with `section` empty, the whole file.
inline std::vector<DocFence> DocFences(const std::filesystem::path& file,
                                       const std::string& section = "") {
    std::ifstream in(file);
    std::vector<DocFence> fences;
    std::string line, lastText;
    bool inSection = section.empty(), inFence = false;
    const size_t level = section.find_first_not_of('#');
    DocFence fence;
    while (std::getline(in, line)) {
        if (inFence) {
            if (line.rfind("```", 0) == 0) {
                inFence = false;
                fences.push_back(fence);
            } else {
                fence.body += line + "\n";
            }
            continue;
        }
        if (!section.empty() && line.rfind('#', 0) == 0) {
            if (line == section) {
                inSection = true;
                continue;
            }
            if (inSection && line.find_first_not_of('#') <= level) break;
        }
        if (!inSection) continue;
        if (line.rfind("```", 0) == 0) {
            inFence = true;
            fence = DocFence{lastText, line.substr(3), ""};
        } else if (line.find_first_not_of(' ') != std::string::npos) {
            lastText = line;
        }
    }
    return fences;
}

// The lines of a section outside its fences (its prose and lists).
inline std::string DocSectionText(const std::filesystem::path& file, const std::string& section) {
    std::ifstream in(file);
    std::string line, text;
    bool inSection = false, inFence = false;
    const size_t level = section.find_first_not_of('#');
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) inFence = !inFence;
        if (inFence) continue;
        if (line.rfind('#', 0) == 0) {
            if (line == section) {
                inSection = true;
                continue;
            }
            if (inSection && line.find_first_not_of('#') <= level) break;
        }
        if (inSection) text += line + "\n";
    }
    return text;
}

}  // namespace vantorra::test
