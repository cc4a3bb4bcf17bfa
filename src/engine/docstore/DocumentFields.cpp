// Reading the fields of a flat stored document: one pass over the text, views into it.
#include "engine/docstore/DocumentFields.h"

namespace vantorra::engine {

namespace {

// Compares against ASCII directly instead of using std::isdigit, which is undefined for a negative
// char; a byte beyond ASCII is simply not a digit here.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A forward-only cursor over the text, which need not end in a null. When String or Integer
// returns false the cursor may stand in the middle of a token, so the caller has to give up on the
// whole text, as Read does.
class Scanner {
public:
    explicit Scanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool AtEnd() const { return p_ == end_; }
    bool Take(char c) {
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // The '\0' at the end of the text starts no value, so Read falls through to Integer, which
    // refuses it.
    char Peek() const { return p_ < end_ ? *p_ : '\0'; }
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // After the opening quote: the text up to the closing one. `escaped` tells whether it holds
    // short escapes; \u escapes, control characters and non-ASCII bytes are refused.
    bool String(std::string_view& out, bool& escaped) {
        const char* start = p_;
        escaped = false;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            // The character after a backslash is consumed together with it, so an escaped quote
            // does not end the string: for a\"b the view covers all four characters, backslash
            // included.
            if (c == '\\') {
                if (++p_ >= end_) return false;
                switch (*p_) {
                    case '"':
                    case '\\':
                    case '/':
                    case 'b':
                    case 'f':
                    case 'n':
                    case 'r':
                    case 't':
                        escaped = true;
                        break;
                    default:
                        return false;
                }
            }
            ++p_;
        }
        return false;
    }
    // An integer as JSON writes one; fractions and exponents are refused.
    bool Integer(std::string_view& out) {
        const char* start = p_;
        Take('-');
        if (p_ >= end_ || !IsDigit(*p_)) return false;
        // A leading zero must stand alone. For 012 this branch stops after the 0, and the digit
        // test below then refuses the number.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E' || IsDigit(*p_))) return false;
        out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        return true;
    }
    bool Word(std::string_view word) {
        // The length is compared first because a view of word.size() characters could otherwise
        // reach past the end. What follows the word is not looked at: in "truex" the x is refused
        // by Read, which wants a comma or a brace next.
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word) {
            return false;
        }
        p_ += word.size();
        return true;
    }

private:
    const char* p_;
    const char* end_;
};

}  // namespace

// The entries are views into `text`, so the bytes must outlive the result and stay unchanged.
// Integers are only checked for their form here; whether one fits is decided by the type
// Integer<Int> is called with.
std::optional<DocumentFields> DocumentFields::Read(std::string_view text) {
    DocumentFields fields;
    Scanner in(text);
    in.SkipSpace();
    if (!in.Take('{')) return std::nullopt;
    in.SkipSpace();
    if (!in.Take('}')) {
        for (;;) {
            in.SkipSpace();
            // Testing the count before the next field keeps the write to entries_ in bounds: 24
            // fields pass, a 25th makes the result empty. Requiring a quote here also refuses a
            // trailing comma, as in {"a":1,}.
            if (fields.count_ == kMaxFields || !in.Take('"')) return std::nullopt;
            // For true, false and null `raw` stays an empty view; the kind alone carries the
            // value.
            Entry entry{};
            bool escaped = false;
            // Keys are compared as they stand, so a key with escapes is left to the general path.
            if (!in.String(entry.key, escaped) || escaped) return std::nullopt;
            in.SkipSpace();
            if (!in.Take(':')) return std::nullopt;
            in.SkipSpace();
            const char next = in.Peek();
            if (next == '"') {
                in.Take('"');
                if (!in.String(entry.raw, escaped)) return std::nullopt;
                // Escapes are only noted here and resolved in String(), so a field that is never
                // asked for costs no allocation.
                entry.kind = escaped ? Kind::EscapedString : Kind::String;
            } else if (next == 't') {
                if (!in.Word("true")) return std::nullopt;
                entry.kind = Kind::True;
            } else if (next == 'f') {
                if (!in.Word("false")) return std::nullopt;
                entry.kind = Kind::False;
            } else if (next == 'n') {
                if (!in.Word("null")) return std::nullopt;
                entry.kind = Kind::Null;
            } else {
                if (!in.Integer(entry.raw)) return std::nullopt;
                entry.kind = Kind::Integer;
            }
            // A repeated key gets an entry of its own and counts towards kMaxFields.
            fields.entries_[fields.count_++] = entry;
            in.SkipSpace();
            if (in.Take('}')) break;
            if (!in.Take(',')) return std::nullopt;
        }
    }
    in.SkipSpace();
    if (!in.AtEnd()) return std::nullopt;
    return fields;
}

// A linear scan, short because of kMaxFields. For {"a":1,"a":2} it meets the second entry first
// and yields 2. The pointer leads into this object's own array, so it must not outlive the object.
const DocumentFields::Entry* DocumentFields::Find(std::string_view key) const {
    // From the end: of a repeated key the last value counts, as with the general parser.
    for (std::size_t i = count_; i-- > 0;) {
        if (entries_[i].key == key) return &entries_[i];
    }
    return nullptr;
}

// Two requested kinds stand for a pair: String also admits EscapedString and True also admits
// False, so callers must look at the kind of the entry they get back. A field that is null is
// present but fits no accessor, and throws invalid_argument rather than the out_of_range of a
// missing one.
const DocumentFields::Entry& DocumentFields::Get(std::string_view key, Kind kind) const {
    const Entry* entry = Find(key);
    if (!entry) throw std::out_of_range("no field '" + std::string(key) + "'");
    const bool fits = entry->kind == kind ||
                      (kind == Kind::String && entry->kind == Kind::EscapedString) ||
                      (kind == Kind::True && entry->kind == Kind::False);
    if (!fits) throw std::invalid_argument("field '" + std::string(key) + "' is of another kind");
    return *entry;
}

std::string DocumentFields::String(std::string_view key) const {
    const Entry& entry = Get(key, Kind::String);
    if (entry.kind == Kind::String) return std::string(entry.raw);
    std::string out;
    // Each escape shrinks from two characters to one, so the raw length is always enough.
    out.reserve(entry.raw.size());
    // On a backslash the switch moves `i` to the letter and the loop then moves past it, so the
    // raw text a\nb, four characters, becomes three. The step stays in range because the scanner
    // accepts no backslash without a letter after it.
    for (std::size_t i = 0; i < entry.raw.size(); ++i) {
        if (entry.raw[i] != '\\') {
            out += entry.raw[i];
            continue;
        }
        // Read() let only the short escapes through.
        switch (entry.raw[++i]) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:  // the escapes that stand for themselves: " \ /
                out += entry.raw[i];
                break;
        }
    }
    return out;
}

// Asks for Kind::True, which Get also grants to False, and then tells the two apart. The integers
// 0 and 1 are not taken as booleans.
bool DocumentFields::Boolean(std::string_view key) const {
    return Get(key, Kind::True).kind == Kind::True;
}

}  // namespace vantorra::engine
