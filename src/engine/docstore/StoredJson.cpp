// The quick reader of stored JSON bodies: a recursive descent over the plain subset.
#include "engine/docstore/StoredJson.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace vantorra::engine {

namespace {

// Deeper nesting goes to the general parser; documents of ours are nearly flat.
constexpr int kMaxDepth = 32;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Each parsing method starts on the first character of its construct and, on success, leaves p_
// just past the last. Object, Array, String and Number touch that first character unchecked, so
// their callers must have made sure that p_ < end_. After a false, the cursor and `out` may be
// half done and both must be dropped.
class Reader {
public:
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Any value may stand at the top, not just an object. Text left over after it, as in {} x,
    // makes the read fail.
    bool Document(nlohmann::json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // `depth` counts the containers around this value; only objects and arrays raise it, so
    // strings and numbers never run into the limit.
    bool Value(nlohmann::json& out, int depth) {
        if (p_ >= end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                return Literal("true", out, true);
            case 'f':
                return Literal("false", out, false);
            case 'n':
                return Literal("null", out, nullptr);
            // Everything else lands in Number, which refuses what is neither a minus nor a digit.
            // That is how the missing value in [1,] or {"a":} is caught.
            default:
                return Number(out);
        }
    }

    template <class V>
    bool Literal(std::string_view word, nlohmann::json& out, V value) {
        // Guards the view below against reaching past the end. A longer word such as nullx passes
        // here and fails in the caller, which finds the x where it wants a comma, a bracket or the
        // end.
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word) {
            return false;
        }
        p_ += word.size();
        out = value;
        return true;
    }

    bool Object(nlohmann::json& out, int depth) {
        // Bounds the recursion, and with it the call stack: 32 containers inside one another are
        // read, a 33rd gives up.
        if (depth > kMaxDepth) return false;
        ++p_;  // '{'
        out = nlohmann::json::object();
        // Refers to the map held inside `out`, so `out` must not be assigned again while the loop
        // runs. Members are therefore parsed into a separate `value` and moved in when complete.
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        SkipSpace();
        // The empty object is settled before the loop, so that inside it a key is required after
        // each comma and {"a":1,} is refused.
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (p_ >= end_ || *p_ != '"') return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (p_ >= end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            nlohmann::json value;
            if (!Value(value, depth)) return false;
            // The general parser lets a repeated key's last value win; so does this.
            members.insert_or_assign(std::move(key), std::move(value));
            SkipSpace();
            if (p_ >= end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
        }
    }

    // Works like Object without the keys: `items` points into `out`, each element is parsed on its
    // own and then moved in, and the order of the text is kept.
    bool Array(nlohmann::json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;  // '['
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            nlohmann::json value;
            if (!Value(value, depth)) return false;
            items.push_back(std::move(value));
            SkipSpace();
            if (p_ >= end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
        }
    }

    // Plain characters are not copied one by one: `run` marks where the pending stretch began, and
    // it is appended whole at an escape or at the closing quote. For ab\ncd that means "ab", then
    // the newline, then "cd".
    bool String(std::string& out) {
        ++p_;  // '"'
        const char* run = p_;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            // Control characters are not allowed; anything beyond ASCII needs its UTF-8 checked,
            // which the general parser does.
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                ++p_;
                continue;
            }
            out.append(run, p_);
            // A backslash as the last byte has no letter to read.
            if (++p_ >= end_) return false;
            switch (*p_) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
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
                default:
                    return false;  // \u and anything invalid
            }
            // Steps past the escape letter and starts the next stretch there; otherwise the letter
            // would be copied a second time.
            run = ++p_;
        }
        return false;
    }

    // The sign picks the stored type, as in the general parser: a negative number becomes a signed
    // 64-bit integer, any other an unsigned one, so 5 is held as unsigned and -5 as signed.
    bool Number(nlohmann::json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ >= end_ || !IsDigit(*p_)) return false;
        // After a leading 0 no digit may follow, so 0 is read while 012 is refused by the check
        // below.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        // Fractions and exponents are left to the general parser, whose rounding is the one
        // every reader of these files sees.
        if (p_ < end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E' || IsDigit(*p_))) return false;
        if (negative) {
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(start, p_, value);
            if (error != std::errc() || end != p_) return false;
            out = value;
        } else {
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(start, p_, value);
            // from_chars reports a value that does not fit: 18446744073709551615 is still read,
            // one more is not, and the number is left to the general parser instead of being cut
            // short.
            if (error != std::errc() || end != p_) return false;
            out = value;
        }
        return true;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

// Strings are copied into the value, so unlike DocumentFields the result does not depend on `text`
// afterwards. A partly filled value from a failed read is discarded here and never reaches the
// caller.
std::optional<nlohmann::json> ReadStoredJson(std::string_view text) {
    nlohmann::json value;
    if (!Reader(text).Document(value)) return std::nullopt;
    return value;
}

}  // namespace vantorra::engine
