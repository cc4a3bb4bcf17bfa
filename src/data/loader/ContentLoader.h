// Loading a content pack (a directory of JSON files, see docs/content-format.md) into a fresh
// GameDatabase: every file and definition is read, every problem is collected, and the database is
// handed over only when there was no error. The readers per kind live beside this file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/GameDatabase.h"

namespace vantorra::data::loader {

// One problem: the file name (relative to the pack), the path inside it ("" for the whole file)
// and the reason. The path is a JSON Pointer in which an entry of a list that has an "id" also
// shows it: "/heroes/19 (SERAPHINE)/atributes".
struct ContentMessage {
    std::string file;
    std::string path;
    std::string reason;

    // "heroes.json: /heroes/3 (AERIN)/skills/0: unknown skill "fire_bolt""
    std::string ToString() const;
    // The path as a plain JSON Pointer, without the ids: "/heroes/19/atributes".
    std::string Pointer() const;
    bool operator==(const ContentMessage&) const = default;
};

struct ContentLoadResult {
    // Set up and ready only when `errors` is empty; otherwise nullptr, never half filled.
    std::unique_ptr<GameDatabase> database;
    std::vector<ContentMessage> errors;
    // Problems that do not stop the load: duplicates, negative weights, unknown fields, ...
    std::vector<ContentMessage> warnings;

    bool Ok() const { return database != nullptr; }
};

// A content file given in memory: its name (used in messages, and for the file order) and text.
struct ContentFile {
    std::string name;
    std::string text;
};

// Reads every *.json file directly inside `directory`, in file-name order.
ContentLoadResult LoadContentPack(const std::filesystem::path& directory);
// The same from files in memory; they are read in name order, whatever order they are given in.
ContentLoadResult LoadContentFiles(std::vector<ContentFile> files);

// Files above this size are refused instead of read (a content file is a few hundred kilobytes).
inline constexpr std::uintmax_t kMaxContentFileBytes = 64u * 1024u * 1024u;

}  // namespace vantorra::data::loader
