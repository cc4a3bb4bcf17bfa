// The arena document and its parser; see JsonDocument.h.
#include "data/loader/JsonDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vantorra::data::loader {

namespace {

// Parses JSON text into a tree of small values held in an arena that the document owns. JsonParser
// goes through the text once with its own stack of open containers; finished values wait on two
// scratch stacks until Close copies a container's entries into one arena array, sorting an
// object's members by key. The lookups in JsonValue depend on that order. Parse begins by clearing
// the document, so pointers into an earlier result end there, and malformed text leaves it empty
// with false as the answer.
constexpr size_t kFirstBlock = 64 * 1024;
// The cap on growth, not on a block: Allocate still makes a larger block when a single request
// needs it.
constexpr size_t kLargestBlock = 8 * 1024 * 1024;
// Blocks of at least this size are laid on huge pages where the system offers them on request:
// a fresh block is written once from end to end, and a fault per 4 KiB page cost a large pack
// a fifth of its load.
constexpr size_t kHugePage = 2 * 1024 * 1024;

std::string_view KeyOf(const JsonValue::Member& member) {
    return member.key.Text();
}

// Exactly the four characters JSON allows between tokens. The library's isspace would also accept
// a form feed or vertical tab.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expects a complete code point, which String ensures by joining surrogate pairs first. U+20AC,
// for example, takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
size_t Utf8Sequence(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = at[0];
    // The bound is tested before the byte, so a sequence cut off by the end of the text yields 0
    // and nothing past the end is read.
    auto inRange = [&](size_t i, unsigned char low, unsigned char high) {
        return at + i < end && at[i] >= low && at[i] <= high;
    };
    // Leads C0 and C1 fall through to 0, because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) return inRange(1, 0x80, 0xBF) ? 2 : 0;
    // A second byte below A0 would spell a code that fits into two bytes.
    if (lead == 0xE0) return inRange(1, 0xA0, 0xBF) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
        return inRange(1, 0x80, 0xBF) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    }
    // A second byte above 9F would reach the surrogates, which begin at U+D800.
    if (lead == 0xED) return inRange(1, 0x80, 0x9F) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    // Below 90 the code would fit into three bytes.
    if (lead == 0xF0) {
        return inRange(1, 0x90, 0xBF) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return inRange(1, 0x80, 0xBF) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    // The upper limit 8F keeps the code at or below U+10FFFF.
    if (lead == 0xF4) {
        return inRange(1, 0x80, 0x8F) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// Stable, and quick for the handful of members most objects have.
void SortMembers(JsonValue::Member* first, JsonValue::Member* last) {
    const auto less = [](const JsonValue::Member& a, const JsonValue::Member& b) {
        return KeyOf(a) < KeyOf(b);
    };
    // An empty object has no members at all (both ends null): nothing to sort, and no pointer
    // to step past.
    if (last - first < 2) return;
    // Larger objects go to the library sort, smaller ones to the insertion sort below. Both must
    // be stable, because Close relies on repeated keys keeping their order in the file.
    if (last - first > 24) {
        std::stable_sort(first, last, less);
        return;
    }
    for (JsonValue::Member* i = first + 1; i < last; ++i) {
        // A member already in place costs one comparison, so an object written in key order is
        // passed through without moving anything.
        if (!less(*i, *(i - 1))) continue;
        JsonValue::Member moving = *i;
        JsonValue::Member* j = i;
        do {
            *j = *(j - 1);
            --j;
        } while (j > first && less(moving, *(j - 1)));
        *j = moving;
    }
}

}  // namespace

// Iterative, so that nesting as deep as the file allows costs heap, never stack.
class JsonParser {
public:
    // The text is borrowed and needs no ending zero; the methods compare at_ with end_ before they
    // read on.
    JsonParser(JsonDocument& document, std::string_view text)
        : document_(document), at_(text.data()), end_(text.data() + text.size()) {}

    // Each round of the outer loop reads the start of one value, and the inner loop files finished
    // values. In {"a":[1,2]} the 1 and 2 go to elements_, the bracket closes them into one value,
    // that becomes member "a", and the brace closes the object as the root. Root is written only
    // once a complete value has been read.
    bool Run(JsonValue& root) {
        // Skips a UTF-8 byte order mark, which would otherwise be taken for the start of a value
        // and refused.
        if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
        JsonValue value;
        for (;;) {
            SkipSpace();
            if (at_ == end_) return false;
            const char c = *at_;
            if (c == '{' || c == '[') {
                ++at_;
                const bool object = c == '{';
                // Remembers the current top of the matching scratch stack, so that Close can tell
                // this container's entries from those of its parents.
                frames_.push_back(Frame{object, object ? members_.size() : elements_.size(), {}});
                SkipSpace();
                // The closing bracket is accepted in place of an entry only here, right after the
                // opening one. After a comma an entry must follow, so "[1,]" fails.
                if (at_ != end_ && *at_ == (object ? '}' : ']')) {
                    ++at_;
                    value = Close();
                } else if (object) {
                    if (!Key()) return false;
                    continue;
                } else {
                    continue;
                }
            } else if (!Scalar(value)) {
                return false;
            }
            // A value is complete: hand it to its list or object, closing every container that
            // ends after it.
            for (;;) {
                // With no container open the value is the root, and only white space may follow
                // it.
                if (frames_.empty()) {
                    root = value;
                    SkipSpace();
                    return at_ == end_;
                }
                Frame& frame = frames_.back();
                if (frame.object) {
                    members_.push_back(JsonValue::Member{frame.key, value});
                } else {
                    elements_.push_back(value);
                }
                SkipSpace();
                if (at_ == end_) return false;
                if (*at_ == ',') {
                    ++at_;
                    // In an object the next key is read at once, so the outer loop starts at a
                    // value in either kind of container.
                    if (frame.object && !Key()) return false;
                    break;
                }
                // The bracket has to match the container that is open: "[1}" fails here.
                if (*at_ != (frame.object ? '}' : ']')) return false;
                ++at_;
                // The closed container is now itself a finished value, and the next round files it
                // with its parent. Close pops the frame, so the reference above must not be used
                // after this.
                value = Close();
            }
        }
    }

private:
    struct Frame {
        bool object;
        size_t first;  // where its entries start in members_ / elements_
        // The name of the member whose value is being read. Each level has its own, so a nested
        // object does not overwrite its parent's.
        JsonValue key;
    };

    void SkipSpace() {
        while (at_ != end_ && IsSpace(*at_)) ++at_;
    }

    // `"key" :` of the next member, into the open object's frame.
    bool Key() {
        SkipSpace();
        if (at_ == end_ || *at_ != '"') return false;
        if (!String(frames_.back().key)) return false;
        SkipSpace();
        if (at_ == end_ || *at_ != ':') return false;
        ++at_;
        return true;
    }

    JsonValue Close() {
        // A copy, because the pop on the next line ends the life of the entry on the stack.
        const Frame frame = frames_.back();
        frames_.pop_back();
        JsonValue value;
        if (frame.object) {
            JsonValue::Member* first = members_.data() + frame.first;
            JsonValue::Member* last = members_.data() + members_.size();
            SortMembers(first, last);
            // Of repeated keys the last one stands, as in nlohmann's objects.
            JsonValue::Member* kept = first;
            // Equal keys are neighbours after the sort, and one with an equal successor is passed
            // over. Members a:1, b:2, a:3 sort to a:1, a:3, b:2 and are stored as a:3, b:2, with a
            // count of 2.
            for (JsonValue::Member* m = first; m != last; ++m) {
                if (m + 1 != last && KeyOf(*m) == KeyOf(*(m + 1))) continue;
                *kept++ = *m;
            }
            const size_t count = static_cast<size_t>(kept - first);
            value.type_ = JsonValue::value_t::object;
            value.size_ = static_cast<uint32_t>(count);
            // An empty object allocates nothing and keeps no array; begin, end and items allow for
            // that.
            if (count != 0) {
                auto* stored = static_cast<JsonValue::Member*>(
                    document_.Allocate(count * sizeof(JsonValue::Member)));
                // Copying the bytes is enough: texts and nested containers are already in the
                // arena, and the members only point at them.
                std::memcpy(static_cast<void*>(stored), first, count * sizeof(JsonValue::Member));
                value.data_.pointer = stored;
            }
            // Takes off this object's entries and leaves those of the enclosing objects, which lie
            // below them.
            members_.resize(frame.first);
        } else {
            const size_t count = elements_.size() - frame.first;
            value.type_ = JsonValue::value_t::array;
            value.size_ = static_cast<uint32_t>(count);
            if (count != 0) {
                auto* stored =
                    static_cast<JsonValue*>(document_.Allocate(count * sizeof(JsonValue)));
                // List entries keep their order in the file; only object members are sorted.
                std::memcpy(static_cast<void*>(stored), elements_.data() + frame.first,
                            count * sizeof(JsonValue));
                value.data_.pointer = stored;
            }
            elements_.resize(frame.first);
        }
        return value;
    }

    bool Scalar(JsonValue& value) {
        // Run reuses one value for the whole text, so the remains of the previous one have to go.
        // The null case depends on this, as it sets no type itself.
        value = JsonValue();
        switch (*at_) {
            case '"':
                return String(value);
            case 't':
                value.type_ = JsonValue::value_t::boolean;
                value.data_.boolean = true;
                return Literal("true");
            case 'f':
                value.type_ = JsonValue::value_t::boolean;
                value.data_.boolean = false;
                return Literal("false");
            case 'n':
                return Literal("null");
            default:
                // Any other character is tried as a number, which refuses it unless it is a digit
                // or a minus sign.
                return Number(value);
        }
    }

    // Compares just the letters of the word. Something like "truex" passes here but fails in Run,
    // which then finds neither a comma, a closing bracket nor the end.
    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - at_) < word.size() ||
            std::memcmp(at_, word.data(), word.size()) != 0) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    // At the opening quote.
    bool String(JsonValue& value) {
        ++at_;
        const char* start = at_;
        // Most texts have neither escapes nor anything beyond ASCII: store them straight from the
        // file.
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            // Stops at the closing quote, or at the first character that needs the slower path
            // below.
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++at_;
        }
        if (at_ != end_ && *at_ == '"') {
            Store(value, std::string_view(start, static_cast<size_t>(at_ - start)));
            ++at_;
            return true;
        }
        // The scratch text starts with the plain part already scanned, and the assignment also
        // drops what an earlier string left in it.
        text_.assign(start, at_);
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                Store(value, text_);
                return true;
            }
            // A raw control character inside a string is malformed; it has to be written as an
            // escape.
            if (c < 0x20) return false;
            if (c >= 0x80) {
                // Sequences beyond ASCII are checked but copied unchanged, so stored texts are
                // well-formed UTF-8.
                const size_t length = Utf8Sequence(reinterpret_cast<const unsigned char*>(at_),
                                                   reinterpret_cast<const unsigned char*>(end_));
                if (length == 0) return false;
                text_.append(at_, length);
                at_ += length;
                continue;
            }
            if (c != '\\') {
                text_ += static_cast<char>(c);
                ++at_;
                continue;
            }
            // A backslash as the last character of the text has nothing to escape.
            if (++at_ == end_) return false;
            switch (*at_++) {
                case '"':
                    text_ += '"';
                    break;
                case '\\':
                    text_ += '\\';
                    break;
                case '/':
                    text_ += '/';
                    break;
                case 'b':
                    text_ += '\b';
                    break;
                case 'f':
                    text_ += '\f';
                    break;
                case 'n':
                    text_ += '\n';
                    break;
                case 'r':
                    text_ += '\r';
                    break;
                case 't':
                    text_ += '\t';
                    break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) return false;
                    // A low surrogate is valid only as the second half of a pair, which the next
                    // branch reads itself.
                    if (code >= 0xDC00 && code <= 0xDFFF) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        // A high surrogate must be followed by the low one of its pair.
                        uint32_t low = 0;
                        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
                        at_ += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        // Each half carries ten bits. For D83D and DE00 that is 0x10000 + 0xF400 +
                        // 0x200 = 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(text_, code);
                    break;
                }
                default:
                    return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    bool Hex4(uint32_t& out) {
        // Needs four digits before the end of the text; at_ moves on only when all four are hex
        // digits.
        if (end_ - at_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(at_[i]);
            if (digit < 0) return false;
            out = out * 16 + static_cast<uint32_t>(digit);
        }
        at_ += 4;
        return true;
    }

    void Store(JsonValue& value, std::string_view text) {
        // One piece of arena holds the header, the characters right behind it and an ending zero.
        auto* header = static_cast<json_detail::TextHeader*>(
            document_.Allocate(sizeof(json_detail::TextHeader) + text.size() + 1));
        // Lets TextRef reach the document from the value alone, so that it can keep a std::string
        // copy there on demand.
        header->document = &document_;
        header->copy = nullptr;
        char* chars = reinterpret_cast<char*>(header + 1);
        if (!text.empty()) std::memcpy(chars, text.data(), text.size());
        chars[text.size()] = '\0';
        value.type_ = JsonValue::value_t::string;
        value.data_.pointer = header;
        value.size_ = static_cast<uint32_t>(text.size());
    }

    // Walks the JSON grammar first and converts afterwards, because the conversion functions alone
    // accept forms that JSON forbids.
    bool Number(JsonValue& value) {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_ || !IsDigit(*at_)) return false;
        // A leading zero stands alone. In "01" the number ends after the 0, and Run then refuses
        // the 1 that follows.
        if (*at_ == '0') {
            ++at_;
        } else {
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        // A fraction or exponent makes the number a decimal whatever its value: 1 is stored as an
        // integer, 1.0 and 1e0 as floating point.
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        if (whole) {
            // The sign picks the type: 5 is stored as unsigned, -5 as signed, so a reader of
            // integers has to expect both.
            if (negative) {
                int64_t number = 0;
                const auto [end, error] = std::from_chars(start, at_, number);
                if (error == std::errc() && end == at_) {
                    value.type_ = JsonValue::value_t::number_integer;
                    value.data_.integer = number;
                    return true;
                }
            } else {
                uint64_t number = 0;
                const auto [end, error] = std::from_chars(start, at_, number);
                if (error == std::errc() && end == at_) {
                    value.type_ = JsonValue::value_t::number_unsigned;
                    value.data_.unsignedInteger = number;
                    return true;
                }
            }
            // Out of the 64-bit range: a decimal, as nlohmann reads it.
        }
        double number = 0;
        const auto [end, error] = std::from_chars(start, at_, number);
        if (error == std::errc::result_out_of_range) {
            // Too small for a double comes out as the nearest one (0 or a subnormal), as strtod
            // gives it; too large is malformed.
            const std::string token(start, at_);
            // Needs a text that ends in a zero, which the file's text does not offer in the
            // middle; hence the copied token.
            number = std::strtod(token.c_str(), nullptr);
        } else if (error != std::errc() || end != at_) {
            return false;
        }
        // This is where too large a number is refused: 1e999 has become infinity, while 1e-999 has
        // become 0 and passes.
        if (!std::isfinite(number)) return false;
        value.type_ = JsonValue::value_t::number_float;
        value.data_.number = number;
        return true;
    }

    JsonDocument& document_;
    const char* at_;
    const char* end_;
    // The containers still open, the innermost last. It grows on the heap with the nesting.
    std::vector<Frame> frames_;
    // Finished members of all open objects in one stack, each object's run starting at its frame's
    // first; elements_ does the same for lists.
    std::vector<JsonValue::Member> members_;
    std::vector<JsonValue> elements_;
    // Scratch for strings with escapes or non-ASCII characters, kept between strings so its memory
    // is reused.
    std::string text_;
};

// Counts entries, not characters: a string or number is 1, null is 0.
size_t JsonValue::size() const {
    switch (type_) {
        case value_t::null:
            return 0;
        case value_t::object:
        case value_t::array:
            return size_;
        default:
            return 1;
    }
}

const std::string& JsonValue::TextRef() const {
    static const std::string kEmpty;
    if (type_ != value_t::string) return kEmpty;
    const auto* header = static_cast<const json_detail::TextHeader*>(data_.pointer);
    // The copy is made on the first request and its address kept in the header, so later calls
    // return the same string. It lives until the document is cleared or destroyed.
    if (header->copy == nullptr) header->copy = &header->document->Keep(Text());
    return *header->copy;
}

// Relies on what Close established: members sorted by key, and each key present once.
const JsonValue::Member* JsonValue::FindMember(std::string_view key) const {
    if (type_ != value_t::object) return nullptr;
    const Member* first = Members();
    const Member* last = first + size_;
    if (size_ <= 16) {
        // Most objects are small: a scan that compares lengths first beats a binary search.
        for (const Member* m = first; m != last; ++m) {
            // The equal length makes it right to compare only key.size() bytes.
            if (m->key.size_ == key.size() &&
                std::memcmp(KeyOf(*m).data(), key.data(), key.size()) == 0) {
                return m;
            }
        }
        return nullptr;
    }
    const Member* found = std::lower_bound(
        first, last, key,
        [](const Member& member, std::string_view k) { return KeyOf(member) < k; });
    // The search gives the first key that is not smaller, which may be a different key or the end,
    // so equality is still tested.
    return found != last && KeyOf(*found) == key ? found : nullptr;
}

// Answers nullptr for a missing key and for a value that is no object. A member that holds JSON
// null gives a pointer to that null value instead.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const Member* found = FindMember(key);
    return found == nullptr ? nullptr : &found->value;
}

JsonValue::const_iterator JsonValue::begin() const {
    const_iterator it;
    if (type_ == value_t::object) {
        it.member_ = Members();
    } else if (type_ == value_t::array) {
        it.element_ = Elements();
    }
    return it;
}

JsonValue::const_iterator JsonValue::end() const {
    const_iterator it = begin();
    // Without a stored array, as in an empty container, the iterator is left as begin() made it,
    // so begin and end are equal and a loop runs zero times.
    if (type_ == value_t::object && it.member_ != nullptr) {
        it.member_ += size_;
    } else if (type_ == value_t::array && it.element_ != nullptr) {
        it.element_ += size_;
    }
    return it;
}

JsonValue::const_iterator JsonValue::find(std::string_view key) const {
    const Member* found = FindMember(key);
    // A miss answers end(), so callers can compare with it as they do for the standard containers.
    if (found == nullptr) return end();
    const_iterator it;
    it.member_ = found;
    return it;
}

JsonValue::ItemRange JsonValue::items() const {
    const Member* first = Members();
    // An empty object has no member array, so both ends are null and no offset is added.
    return ItemRange(first, first == nullptr ? nullptr : first + size_);
}

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;

// Ends the life of everything handed out before: values pointing into the blocks as well as the
// strings from TextRef.
void JsonDocument::Clear() {
    root_ = JsonValue();
    blocks_.clear();
    copies_.clear();
    // The write position goes together with the blocks; kept, it would make Allocate hand out
    // space in a block already released.
    next_ = nullptr;
    left_ = 0;
    nextBlock_ = 0;
}

bool JsonDocument::Parse(std::string_view text) {
    Clear();
    // About as much arena as text for a pretty-printed file; more comes in growing blocks.
    nextBlock_ = std::clamp(text.size(), kFirstBlock, kLargestBlock);
    JsonParser parser(*this, text);
    JsonValue root;
    if (!parser.Run(root)) {
        // Drops what was built before the error, so a failed parse never leaves a partial tree.
        Clear();
        return false;
    }
    root_ = root;
    return true;
}

// The size is passed both ways: it may be rounded up, and the caller must go by the new value to
// use the whole block.
std::unique_ptr<std::byte[], JsonDocument::FreeBlock> JsonDocument::NewBlock(size_t& size) {
    if (size >= kHugePage) {
        // Rounds up to whole huge pages, 3 MiB to 4 MiB for instance, because aligned_alloc
        // expects a multiple of the alignment.
        size = (size + kHugePage - 1) / kHugePage * kHugePage;
        auto* block = static_cast<std::byte*>(std::aligned_alloc(kHugePage, size));
        if (block == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(block, size, MADV_HUGEPAGE);  // only a hint: without huge pages it reads as well
#endif
        return std::unique_ptr<std::byte[], FreeBlock>(block);
    }
    // Small blocks come from malloc. Memory from either call is released with free, so one deleter
    // type serves both.
    auto* block = static_cast<std::byte*>(std::malloc(size));
    if (block == nullptr) throw std::bad_alloc();
    return std::unique_ptr<std::byte[], FreeBlock>(block);
}

void* JsonDocument::Allocate(size_t bytes) {
    // Rounds up to a multiple of 8, 13 to 16 for example, so that each piece starts aligned for
    // pointers and 64-bit numbers.
    bytes = (bytes + 7) & ~size_t{7};
    // The rest of the current block is given up. Older blocks stay where they are, so pointers
    // into them remain valid.
    if (bytes > left_) {
        size_t size = std::max(bytes, nextBlock_ == 0 ? kFirstBlock : nextBlock_);
        // Each new block doubles the last up to the cap: 64 KiB is followed by 128 KiB, 5 MiB by 8
        // MiB.
        nextBlock_ = std::min(size * 2, kLargestBlock);
        blocks_.push_back(NewBlock(size));
        next_ = blocks_.back().get();
        // Read after NewBlock, so that it includes any rounding.
        left_ = size;
    }
    void* at = next_;
    next_ += bytes;
    left_ -= bytes;
    return at;
}

const std::string& JsonDocument::Keep(std::string_view text) {
    // The header keeps this string's address, so copies_ has to be a container that does not move
    // its elements as it grows.
    return copies_.emplace_back(text);
}

}  // namespace vantorra::data::loader
