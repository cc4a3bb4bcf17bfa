// Typed field reads with file-and-path messages; see JsonReader.h.
#include "data/loader/JsonReader.h"

#include "data/loader/ImageResolver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace vantorra::data::loader {

namespace {

// Turns parsed JSON values into C++ fields and records a message with file and path when a value
// has the wrong kind or range. A Node pairs a value, possibly absent, with its place in the file;
// an ObjectReader wraps an object's node and hands out child nodes through Field, noting each key
// asked for. The typed reads check such a node and assign only what passes, so an absent or
// rejected field keeps what the caller put there. On destruction the reader warns about members
// nobody asked for, so reading must be finished by then. The document, the message list and parent
// nodes must outlive the nodes that point at them.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// 1.5, -0.1, 1e+30: the value as an author would recognise it in a message.
std::string ShortNumber(double number) {
    char text[32];
    // %g keeps six significant digits, so even the longest double, such as -1.79769e+308, fits the
    // buffer.
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

bool IsHexColour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return false;
    // The cast matters because isxdigit is undefined for negative char values, which bytes of
    // non-ASCII text can be. Either letter case passes; the short form #fff already failed the
    // length test.
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Levenshtein distance of two texts, in two rows.
size_t EditDistance(std::string_view a, std::string_view b) {
    // Row i holds the distances from the first i bytes of a to each prefix of b. For "spd" against
    // "sp" the rows are 0 1 2, then 1 0 1, then 2 1 0, then 3 2 1, giving 1. Bytes are compared,
    // so swapping one non-ASCII letter may cost more than one edit.
    std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
        }
        std::swap(previous, current);
    }
    // The last swap moved the finished row into previous. With an empty a the loop never runs and
    // the starting row gives b.size(), the cost of inserting everything.
    return previous[b.size()];
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "é" is C3 A9, of which only
// C3 counts, so the result is 1. A letter followed by a separate combining accent still counts as
// 2.
size_t CodePoints(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string ClosestName(std::string_view name, const std::vector<std::string>& known) {
    // Names longer than this are not typed by hand; comparing them would only cost time.
    constexpr size_t kLongest = 256;
    if (name.empty() || name.size() > kLongest) return {};
    const std::string typed = Lower(name);
    const std::string* best = nullptr;
    size_t bestDistance = 0;
    for (const std::string& candidate : known) {
        // An exact match is skipped because suggesting the very text that was typed would help
        // nobody. A candidate differing only in case stays in, at distance 0.
        if (candidate == name || candidate.size() > kLongest) continue;
        const size_t distance = EditDistance(typed, Lower(candidate));
        // The strict comparison keeps the earliest candidate on a tie, so the order of known
        // decides.
        if (best == nullptr || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    // Allows one edit for each three bytes of the typed name. "colr" against "color" is 1 edit,
    // and 3 is not above 4, so it is suggested; "titel" against "title" is 2 edits, and 6 is above
    // 5, so it is not. Names of one or two bytes match only by a difference in case.
    if (best == nullptr || bestDistance * 3 > name.size()) return {};
    return *best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& known) {
    const std::string closest = ClosestName(name, known);
    return closest.empty() ? std::string() : "; did you mean " + Quoted(closest) + "?";
}

// Curve compares the size of errors before and after its reads to learn whether one failed, so
// errors must only be appended while a read is in progress. Warnings sit in their own list and do
// not affect that test.
void Messages::Error(const std::string& file, const std::string& path, std::string reason) {
    errors.push_back(ContentMessage{file, path, std::move(reason)});
}

void Messages::Warning(const std::string& file, const std::string& path, std::string reason) {
    warnings.push_back(ContentMessage{file, path, std::move(reason)});
}

// Escapes the key as JSON Pointer does, so a slash inside a key cannot pass for a level of the
// path: "a/b~c" under "/items" becomes "/items/a~1b~0c". Going character by character keeps the
// '~' of an escape just written from being escaped again.
std::string ChildPath(const std::string& path, std::string_view key) {
    std::string out = path;
    out += '/';
    for (const char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string ChildPath(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

// The phrases carry their own article because callers put them straight after "got ". Both integer
// kinds share one phrase, since signedness is only a matter of storage.
const char* DescribeType(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "true/false";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        case Json::value_t::number_float:
            return "a decimal number";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        default:
            return "an unsupported value";
    }
}

bool Node::ExpectObject() const {
    if (value->is_object()) return true;
    Error(std::string("expected an object, got ") + DescribeType(*value));
    return false;
}

bool Node::ExpectArray() const {
    if (value->is_array()) return true;
    Error(std::string("expected a list, got ") + DescribeType(*value));
    return false;
}

// Built on request by walking up the parents, so reading a valid file does not pay for a path text
// per field. The parents and the characters behind key must therefore still be alive when a
// message is made.
std::string Node::Path() const {
    return parent == nullptr ? path : ChildPath(parent->Path(), key);
}

// A missing member, or a node that is not an object, gives a child without a value rather than a
// failure. The child still knows its parent and name, so a message can point at the place where
// the field belongs.
Node Node::Child(std::string_view name) const {
    Node child{messages, file, nullptr, {}, this, name};
    if (value != nullptr && value->is_object()) {
        const auto found = value->find(name);
        if (found != value->end()) child.value = &*found;
    }
    return child;
}

// Gives one node per list entry, or none when the value is absent or, after an error, not a list.
// These nodes carry their whole path as text instead of a parent link, so they stay usable after
// this node is gone, as long as the document lives.
std::vector<Node> Node::Entries() const {
    std::vector<Node> entries;
    if (!Present() || !ExpectArray()) return entries;
    entries.reserve(value->size());
    const std::string base = Path();
    for (size_t i = 0; i < value->size(); ++i) {
        const Json& entry = (*value)[i];
        std::string path = ChildPath(base, i);
        if (entry.is_object()) {
            const auto id = entry.find("id");
            // A usable id is added to help find the entry: index 3 with id "sword" reads "/items/3
            // (sword)", and paths of its fields continue from there. An entry without one keeps
            // the bare index; no error is raised here.
            if (id != entry.end() && id->is_string() && !id->Text().empty()) {
                path += " (";
                path += id->Text();
                path += ')';
            }
        }
        entries.push_back(Node{messages, file, &entry, std::move(path)});
    }
    return entries;
}

// For an absent value the reader is invalid without a message; for a value of the wrong kind
// ExpectObject reports it once. Later reads on an invalid reader then return false quietly instead
// of piling up follow-on errors.
ObjectReader::ObjectReader(const Node& node) : node_(node) {
    valid_ = node_.Present() && node_.ExpectObject();
}

bool ObjectReader::IsKnown(std::string_view key) const {
    // knownCount_ goes on counting after the inline array is full, so it is clamped here to keep
    // the search within the array. Later keys are found in moreKnown_.
    const auto inlineEnd = inlineKnown_.begin() + std::min(knownCount_, kInlineKeys);
    return std::find(inlineKnown_.begin(), inlineEnd, key) != inlineEnd ||
           std::find(moreKnown_.begin(), moreKnown_.end(), key) != moreKnown_.end();
}

// Warns about each member whose key was never passed to Field. Members are sorted by key, so the
// warnings come in key order, not file order. A new optional field must be asked for even when its
// value is not needed, or files using it will draw a warning.
ObjectReader::~ObjectReader() {
    if (!valid_) return;
    std::vector<std::string> known;
    const Json::Member* members = node_.value->Members();
    for (size_t i = 0; i < node_.value->size(); ++i) {
        const std::string_view key = members[i].key.Text();
        if (IsKnown(key)) continue;
        // The list of names for suggestions is built at the first unknown field, so an object
        // without one costs no string copies here.
        if (known.empty()) {
            known.assign(inlineKnown_.begin(),
                         inlineKnown_.begin() + std::min(knownCount_, kInlineKeys));
            known.insert(known.end(), moreKnown_.begin(), moreKnown_.end());
        }
        node_.messages->Warning(
            *node_.file, ChildPath(node_.Path(), key),
            "unknown field " + Quoted(key) + " (ignored)" + DidYouMean(key, known));
    }
}

Node ObjectReader::Field(std::string_view key) {
    if (!valid_) return Node{node_.messages, node_.file, nullptr, {}, &node_, key};
    if (knownCount_ < kInlineKeys) {
        // Only a view of the key is stored and the destructor reads it, so the characters must
        // outlive the reader; string literals do. Asking for the same key twice merely stores it
        // twice.
        inlineKnown_[knownCount_] = key;
    } else {
        moreKnown_.push_back(key);
    }
    ++knownCount_;
    return node_.Child(key);
}

// Checks presence only and does not mark the key as known; the value still has to be read through
// Field or one of the typed reads, or the destructor will call it unknown.
bool ObjectReader::Required(std::string_view key) {
    if (!valid_) return false;
    if (node_.value->contains(key)) return true;
    node_.Error(MissingField(*node_.value, key));
    return false;
}

// Here the suggestion runs the other way round: the expected key is compared with the names the
// file really contains. If "description" is missing but "descripton" is present, the distance is 1
// and the message offers the misspelt name as the likely culprit.
std::string MissingField(const Json& object, std::string_view key, std::string_view why) {
    std::string reason = "missing field " + Quoted(key) + std::string(why);
    if (!object.is_object()) return reason;
    std::vector<std::string> present;
    for (const auto& [name, value] : object.items()) present.push_back(name);
    return reason + DidYouMean(key, present);
}

bool ObjectReader::Text(std::string_view key, std::string& out, size_t maxCharacters) {
    const Node node = Field(key);
    if (!node.Present()) return false;
    if (!node.value->is_string()) {
        node.Error(std::string("expected a text, got ") + DescribeType(*node.value));
        return false;
    }
    const std::string_view text = node.value->Text();
    // SIZE_MAX means no limit and saves counting. Otherwise the limit is in code points, so
    // accented or non-Latin text is not cut short for taking more bytes.
    if (maxCharacters != SIZE_MAX) {
        if (const size_t length = CodePoints(text); length > maxCharacters) {
            node.Error("a text of at most " + std::to_string(maxCharacters) + " characters, got " +
                       std::to_string(length));
            return false;
        }
    }
    out = text;
    return true;
}

void ObjectReader::TitleAndDescription(std::string& title, std::string& description) {
    Text("title", title, kMaxTitleCharacters);
    Text("description", description, kMaxDescriptionCharacters);
}

bool ObjectReader::RequiredText(std::string_view key, std::string& out, size_t maxCharacters) {
    if (!Required(key)) return false;
    // Read into a local first, because Text accepts "" and would already have overwritten out by
    // the time the empty check rejects it.
    std::string text;
    if (!Text(key, text, maxCharacters)) return false;
    if (text.empty()) {
        Field(key).Error(std::string(key) + " cannot be empty");
        return false;
    }
    out = std::move(text);
    return true;
}

bool ObjectReader::Bool(std::string_view key, bool& out) {
    const Node node = Field(key);
    if (!node.Present()) return false;
    if (!node.value->is_boolean()) {
        node.Error(std::string("expected true or false, got ") + DescribeType(*node.value));
        return false;
    }
    out = node.value->get<bool>();
    return true;
}

bool ObjectReader::Int(std::string_view key, int& out, long long min, long long max,
                       const char* rule) {
    return ReadInt(Field(key), out, min, max, rule);
}

bool ReadInt(const Node& node, int& out, long long min, long long max, const char* rule) {
    if (!node.Present()) return false;
    const Json& value = *node.value;
    // The stored kind decides, not the value: a number held as a decimal is refused even when it
    // has no fraction.
    if (!value.is_number_integer()) {
        node.Error(std::string("expected a whole number, got ") + DescribeType(value));
        return false;
    }
    // Unsigned values above the signed range are out of every range we accept.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(LLONG_MAX)) {
        node.Error("number too large");
        return false;
    }
    const long long number = value.get<long long>();
    // Tested apart from min and max, which are long long and could be wider than int; this is what
    // makes the final cast lossless.
    if (number < INT_MIN || number > INT_MAX) {
        node.Error(std::to_string(number) + " does not fit a 32-bit whole number");
        return false;
    }
    if (number < min || number > max) {
        std::string reason = std::to_string(number) + " is out of range";
        if (rule != nullptr) {
            reason += ": ";
            reason += rule;
        } else if (max == INT_MAX) {
            reason += ": must be at least " + std::to_string(min);
        } else {
            reason += ": must be between " + std::to_string(min) + " and " + std::to_string(max);
        }
        node.Error(std::move(reason));
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool ObjectReader::Float(std::string_view key, float& out, double min, double max,
                         const char* rule) {
    return ReadFloat(Field(key), out, min, max, rule);
}

bool ReadFloat(const Node& node, float& out, double min, double max, const char* rule) {
    if (!node.Present()) return false;
    const Json& value = *node.value;
    if (!value.is_number()) {
        node.Error(std::string("expected a number, got ") + DescribeType(value));
        return false;
    }
    const double number = value.get<double>();
    // Stops just under the largest float, about 3.4028e38, because converting a double beyond the
    // float range is undefined. It also turns away NaN, which would slip through the min and max
    // comparisons.
    if (!std::isfinite(number) || std::fabs(number) > 3.4e38) {
        node.Error("number too large for a 32-bit decimal");
        return false;
    }
    if (number < min || number > max) {
        std::string reason = ShortNumber(number) + " is out of range";
        if (rule != nullptr) {
            reason += ": ";
            reason += rule;
        }
        node.Error(std::move(reason));
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

// A curve is {"minValue": 10, "maxValue": 100, "growth": 1} or the short form [10, 100, 1].
bool ObjectReader::Curve(std::string_view key, Int32Attribute& out, bool nonNegative) {
    return nonNegative ? Curve(key, out, 0, "this table cannot go below 0")
                       : Curve(key, out, INT_MIN, nullptr);
}

bool ObjectReader::Curve(std::string_view key, Int32Attribute& out, long long minimum,
                         const char* rule) {
    const Node node = Field(key);
    if (!node.Present()) return false;
    // Starts from a fresh curve, not from out: on success out is replaced whole, and a field left
    // out of the long form gets Int32Attribute's own starting value, not the caller's.
    Int32Attribute curve;
    // The results of the single reads cannot tell a missing field from a bad one, as both return
    // false. Counting errors separates them: missing fields are fine, while one bad number rejects
    // the curve, after the others have been checked too.
    const size_t errorsBefore = node.messages->errors.size();
    if (node.value->is_array()) {
        if (node.value->size() != 3) {
            node.Error("a curve list needs exactly three numbers: [minValue, maxValue, growth]");
            return false;
        }
        // Each number is checked as the field of the long form would be, under that field's name.
        const Json& list = *node.value;
        // The parent and name are set by hand, so a bad first number is reported under
        // ".../minValue" and not under an index. The nodes point at the local node, so they must
        // not leave this function.
        Node minNode{node.messages, node.file, &list[0], {}, &node, "minValue"};
        Node maxNode{node.messages, node.file, &list[1], {}, &node, "maxValue"};
        Node growthNode{node.messages, node.file, &list[2], {}, &node, "growth"};
        ReadInt(minNode, curve.minValue, minimum, INT_MAX, rule);
        ReadInt(maxNode, curve.maxValue, minimum, INT_MAX, rule);
        ReadFloat(growthNode, curve.growth, 0, 1000, "growth cannot be negative");
    } else {
        ObjectReader reader(node);
        if (!reader.Valid()) return false;
        reader.Int("minValue", curve.minValue, minimum, INT_MAX, rule);
        reader.Int("maxValue", curve.maxValue, minimum, INT_MAX, rule);
        reader.Float("growth", curve.growth, 0, 1000, "growth cannot be negative");
    }
    if (node.messages->errors.size() != errorsBefore) return false;
    out = curve;
    return true;
}

bool ObjectReader::Stats(std::string_view key, CalculationAttributes& out) {
    const Node node = Field(key);
    if (!node.Present()) return false;
    ObjectReader reader(node);
    if (!reader.Valid()) return false;
    CalculationAttributes& s = out;
    // Each name is both the JSON key and the link to its target. An attribute without a row here
    // is never asked for, so the reader would warn that it is unknown.
    const std::pair<const char*, float*> fields[] = {
        {"hp", &s.hp},
        {"pAtk", &s.pAtk},
        {"pDef", &s.pDef},
        {"mAtk", &s.mAtk},
        {"mDef", &s.mDef},
        {"spd", &s.spd},
        {"eva", &s.eva},
        {"acc", &s.acc},
        {"hpRate", &s.hpRate},
        {"pAtkRate", &s.pAtkRate},
        {"pDefRate", &s.pDefRate},
        {"mAtkRate", &s.mAtkRate},
        {"mDefRate", &s.mDefRate},
        {"spdRate", &s.spdRate},
        {"evaRate", &s.evaRate},
        {"accRate", &s.accRate},
        {"critChance", &s.critChance},
        {"critDamageRate", &s.critDamageRate},
        {"blockChance", &s.blockChance},
        {"blockDamageRate", &s.blockDamageRate},
    };
    // The flat values and their rates may be anything finite (a nerf lowers them); chances and
    // damage factors are kept where a hit stays a hit: a critical rate of 1e30 would saturate
    // every strike, a negative one would turn it into a heal.
    for (const auto& [name, target] : fields) {
        // As a string_view, == compares characters; on the const char* it would compare addresses.
        const std::string_view field = name;
        if (field == "critChance" || field == "blockChance") {
            reader.Float(name, *target, 0, 1, "a chance is between 0 and 1");
        } else if (field == "critDamageRate" || field == "blockDamageRate") {
            reader.Float(name, *target, 0, 100, "a damage rate is between 0 and 100");
        } else {
            reader.Float(name, *target);
        }
    }
    // True means the object was there, not that its numbers passed. Good values are written
    // straight to out, while bad ones are reported and leave their target as it was.
    return true;
}

// An icon is a name, or {"id": name, "color": "#RRGGBB", "glyph": "X"} so that the game can draw
// a placeholder without an image.
bool ObjectReader::Icon(std::string_view key, IconRef& out) {
    const Node node = Field(key);
    if (!node.Present()) return false;
    if (node.value->is_string()) {
        // The short form also starts from an empty IconRef, so a colour, glyph or image left in
        // out by an earlier read does not survive next to the new name.
        IconRef named;
        named.id = node.value->get<std::string>();
        out = std::move(named);
        return true;
    }
    ObjectReader reader(node);
    if (!reader.Valid()) return false;
    IconRef icon;
    reader.Text("id", icon.id);
    if (reader.Text("color", icon.color) && !IsHexColour(icon.color)) {
        reader.Field("color").Error("colour " + Quoted(icon.color) + " is not #RRGGBB");
        return false;
    }
    if (reader.Text("glyph", icon.glyph) && CodePoints(icon.glyph) > 4) {
        reader.Field("glyph").Error("a glyph is at most 4 characters");
        return false;
    }
    // Without a resolver the image name is still kept, and imagePath stays as IconRef starts it.
    // The field's node is passed along to tell Resolve where in the file the name stands.
    if (reader.Text("image", icon.image) && node.messages->images != nullptr) {
        icon.imagePath =
            node.messages->images->Resolve(reader.Field("image"), icon.image, "the icon's glyph").path;
    }
    out = std::move(icon);
    return true;
}

bool ObjectReader::Asset(std::string_view key, AssetRef& out) {
    std::string name;
    if (!Text(key, name)) return false;
    out = AssetRef{std::move(name)};
    return true;
}

bool ObjectReader::Effects(std::string_view key, CharacterEffectData& out) {
    const Node node = Field(key);
    if (!node.Present()) return false;
    ObjectReader reader(node);
    if (!reader.Valid()) return false;
    reader.Asset("bodyEffect", out.bodyEffect);
    reader.Asset("floorEffect", out.floorEffect);
    return true;
}

bool ObjectReader::TextList(std::string_view key, std::vector<std::string>& out) {
    const Node node = Field(key);
    if (!node.Present()) return false;
    std::vector<std::string> texts;
    // The loop goes on after a bad entry so that one run reports them all, but out changes only if
    // the whole list is good.
    bool ok = true;
    for (const Node& entry : node.Entries()) {
        if (!entry.value->is_string()) {
            entry.Error(std::string("expected a text, got ") + DescribeType(*entry.value));
            ok = false;
            continue;
        }
        texts.push_back(entry.value->get<std::string>());
    }
    // A value that is not a list gave no entries, and Entries has already reported it. Without
    // this test the empty result would count as success and clear out.
    if (!node.value->is_array()) return false;
    if (ok) out = std::move(texts);
    return ok;
}

// Accepts a listed name, matched exactly including case, or its number. The node must have a
// value: unlike the other reads, this one does not test Present() first.
bool ObjectReader::EnumValue(const Node& node, long long& out,
                             const std::vector<std::pair<std::string, long long>>& names) {
    std::string allowed;
    for (const auto& [name, value] : names) {
        if (!allowed.empty()) allowed += ", ";
        allowed += name;
    }
    if (node.value->is_string()) {
        const std::string text = node.value->get<std::string>();
        for (const auto& [name, value] : names) {
            if (name == text) {
                out = value;
                return true;
            }
        }
        std::vector<std::string> known;
        for (const auto& entry : names) known.push_back(entry.first);
        node.Error("unknown value " + Quoted(text) + " (one of: " + allowed + ")" +
                   DidYouMean(text, known));
        return false;
    }
    if (node.value->is_number_integer()) {
        // A number above LLONG_MAX would wrap to a negative one and might match a negative entry,
        // so LLONG_MAX is used in its place and the message says "so high" instead of a false
        // figure.
        const bool fits = !node.value->is_number_unsigned() ||
                          node.value->get<uint64_t>() <= static_cast<uint64_t>(LLONG_MAX);
        const long long number = fits ? node.value->get<long long>() : LLONG_MAX;
        for (const auto& [name, value] : names) {
            if (value == number) {
                out = value;
                return true;
            }
        }
        node.Error("no value numbered " + (fits ? std::to_string(number) : std::string("so high")) +
                   " (one of: " + allowed + ")");
        return false;
    }
    node.Error(std::string("expected a name (one of: ") + allowed + "), got " +
               DescribeType(*node.value));
    return false;
}

}  // namespace vantorra::data::loader
