// Reading typed fields out of parsed content JSON while collecting every problem with its file
// and JSON path; the per-kind readers (ReadItems.cpp, ReadSkills.cpp, ...) are built from these.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Attribute.h"
#include "data/CalculationAttributes.h"
#include "data/PresentationRef.h"
#include "data/loader/ContentLoader.h"
#include "data/loader/JsonDocument.h"

namespace vantorra::data::loader {

// A value of a parsed content file (JsonDocument.h): the readers ask it what nlohmann::json
// would answer, while the whole file lives in one arena that parses and frees quickly.
using Json = JsonValue;

class ImageResolver;

// What a card, a list row or a battle banner can hold; a longer text would only be cut, and one of
// a million characters stalls every screen that lays it out.
inline constexpr size_t kMaxTitleCharacters = 200;
inline constexpr size_t kMaxDescriptionCharacters = 2000;
// The most rewards one loot box purchase opens: each is drawn and stored one by one.
inline constexpr int kMaxOpenAmount = 100;

// Where messages go while one pack loads.
class Messages {
public:
    // Resolves the images that icons name; without one they stay unresolved.
    ImageResolver* images = nullptr;
    void Error(const std::string& file, const std::string& path, std::string reason);
    void Warning(const std::string& file, const std::string& path, std::string reason);
    std::vector<ContentMessage> errors;
    std::vector<ContentMessage> warnings;
};

// Code points of a UTF-8 text (the files are UTF-8 checked by the parser): what the bounds on
// titles and descriptions count.
size_t CodePoints(std::string_view text);

// The known name closest to `name` by edit distance (letter case aside), or "" when none is within
// a third of the name's length: "atributes" finds "attributes", "hp" finds nothing.
std::string ClosestName(std::string_view name, const std::vector<std::string>& known);
// "; did you mean \"attributes\"?" for the end of a message, or "" without a close name.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& known);

// "missing field \"item\"; did you mean \"itme\"?": the reason for a required field that `object`
// lacks, naming the closest field it does hold (most often the same name misspelt). `why` goes
// between the two: ": a stage needs at least one wave".
std::string MissingField(const Json& object, std::string_view key, std::string_view why = {});

// "/heroes/3" + "skills" -> "/heroes/3/skills", with the JSON Pointer escapes for "~" and "/".
std::string ChildPath(const std::string& path, std::string_view key);
std::string ChildPath(const std::string& path, size_t index);
// "a text", "a whole number", ... for "expected X, got Y" messages; never prints the value itself,
// which may be huge or deeply nested.
const char* DescribeType(const Json& value);

// A JSON value with the place it came from. The path is kept in parts (the parent node and this
// node's key) and only spelled out for a message, since almost every field read needs none; a
// node made by Entries() or with an explicit path carries it spelled out, so it may outlive the
// node it came from.
struct Node {
    Messages* messages = nullptr;
    const std::string* file = nullptr;
    const Json* value = nullptr;  // nullptr: the field is absent
    std::string path;             // the spelled-out path, when there is no parent
    const Node* parent = nullptr;
    std::string_view key;

    bool Present() const { return value != nullptr; }
    // The JSON Pointer of this value, "/heroes/3/skills/0".
    std::string Path() const;
    void Error(std::string reason) const { messages->Error(*file, Path(), std::move(reason)); }
    void Warning(std::string reason) const { messages->Warning(*file, Path(), std::move(reason)); }
    // Type checks that report "expected ..., got ..." and answer false on a mismatch.
    bool ExpectObject() const;
    bool ExpectArray() const;
    // Each entry of an array node with its path (empty when the node is not an array). An entry
    // with an "id" text names it after its position, "/heroes/19 (SERAPHINE)", so that an author
    // need not count entries to find the one meant.
    std::vector<Node> Entries() const;
    // The member `key` (the key text must outlive the node); absent members have no value.
    Node Child(std::string_view key) const;
};

// A whole number in [min, max] / a finite number in [min, max] at `node`; `out` keeps its value
// when the node is absent or wrong. ObjectReader::Int and ::Float read fields through these.
bool ReadInt(const Node& node, int& out, long long min, long long max, const char* rule);
bool ReadFloat(const Node& node, float& out, double min, double max, const char* rule);

// Name table of an enumeration: authors may write the name or the number.
template <class E>
using EnumNames = std::initializer_list<std::pair<const char*, E>>;

// One JSON object being read. Every field read through it is marked as known; the rest are
// reported as unknown when the reader is done, which catches misspelt field names.
class ObjectReader {
public:
    explicit ObjectReader(const Node& node);
    ~ObjectReader();
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    // False when the node is not an object (already reported); every read is then a no-op.
    bool Valid() const { return valid_; }
    const Node& Self() const { return node_; }

    // The field's node, marked as known; absent fields give a node with no value.
    Node Field(std::string_view key);
    // Marks keys as known without reading them here.
    void Skip(std::string_view key) { Field(key); }

    // Each reader leaves `out` unchanged (so the default stands) when the field is absent or bad.
    // A text longer than `maxCharacters` (code points) is an error.
    bool Text(std::string_view key, std::string& out, size_t maxCharacters = SIZE_MAX);
    // A non-empty text that must be there.
    bool RequiredText(std::string_view key, std::string& out, size_t maxCharacters = SIZE_MAX);
    // The "title" and "description" of a definition, each no longer than a card can show.
    void TitleAndDescription(std::string& title, std::string& description);
    bool Bool(std::string_view key, bool& out);
    // A whole number in [min, max]; `rule` explains the bound in the message ("a price cannot be
    // negative").
    bool Int(std::string_view key, int& out, long long min = INT_MIN, long long max = INT_MAX,
             const char* rule = nullptr);
    bool Required(std::string_view key);
    // A finite number in [min, max].
    bool Float(std::string_view key, float& out, double min = -3.4e38, double max = 3.4e38,
               const char* rule = nullptr);
    bool Curve(std::string_view key, Int32Attribute& out, bool nonNegative);
    // A curve whose two ends are at least `minimum`, `rule` saying why.
    bool Curve(std::string_view key, Int32Attribute& out, long long minimum, const char* rule);
    // Chances are read within 0..1 and critical and block damage rates within 0..100.
    bool Stats(std::string_view key, CalculationAttributes& out);
    bool Icon(std::string_view key, IconRef& out);
    bool Asset(std::string_view key, AssetRef& out);
    bool Effects(std::string_view key, CharacterEffectData& out);
    bool TextList(std::string_view key, std::vector<std::string>& out);

    template <class E>
    bool Enum(std::string_view key, E& out, EnumNames<E> names);

private:
    bool EnumValue(const Node& node, long long& out,
                   const std::vector<std::pair<std::string, long long>>& names);

    Node node_;
    bool valid_ = false;
    // Keys read so far; they are literals of the readers, so views are enough. Every object read
    // makes a reader, so the first few live inline and only a long list takes the heap.
    static constexpr size_t kInlineKeys = 32;
    std::array<std::string_view, kInlineKeys> inlineKnown_;
    size_t knownCount_ = 0;
    std::vector<std::string_view> moreKnown_;
    bool IsKnown(std::string_view key) const;
};

template <class E>
bool ObjectReader::Enum(std::string_view key, E& out, EnumNames<E> names) {
    const Node node = Field(key);
    if (!node.Present()) return false;
    std::vector<std::pair<std::string, long long>> table;
    for (const auto& [name, value] : names) table.emplace_back(name, static_cast<long long>(value));
    long long value = 0;
    if (!EnumValue(node, value, table)) return false;
    out = static_cast<E>(value);
    return true;
}

}  // namespace vantorra::data::loader
