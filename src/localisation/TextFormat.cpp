// Number grouping and composite placeholders; the texts they fill come from LanguageManager.
#include "localisation/TextFormat.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"

namespace vantorra::app {

namespace {

// "-1234567.89" -> "-1,234,567.89"
std::string GroupThousands(const std::string& plain) {
    // A leading minus is set aside so that it does not count as a digit; otherwise "-123" would
    // come out as "-,123".
    size_t start = (!plain.empty() && plain[0] == '-') ? 1 : 0;
    size_t dot = plain.find('.');
    if (dot == std::string::npos) dot = plain.size();
    std::string out = plain.substr(0, start);
    const size_t digits = dot - start;
    for (size_t i = 0; i < digits; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three. For 1234567
        // that is before the 2 (six left) and before the 5 (three left); the i > 0 test prevents a
        // leading comma in 123456.
        if (i > 0 && (digits - i) % 3 == 0) out += ',';
        out += plain[start + i];
    }
    out += plain.substr(dot);
    return out;
}

// Returns true and fills `out` only for values that have no digits; for ordinary numbers `out` is
// left alone.
bool NonFinite(double value, std::string& out) {
    if (std::isnan(value)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out = value > 0 ? "Infinity" : "-Infinity";
        return true;
    }
    return false;
}

std::string FormatFixed(double value, int decimals) {
    std::string special;
    // This must come before the grouping, which would treat the letters as digits and put commas
    // between them.
    if (NonFinite(value, special)) return special;
    // nearbyint follows the current rounding mode, by default halves to even, so 2.5 gives "2" and
    // 3.5 gives "4".
    std::string plain = decimals == 0 ? fmt::format("{:.0f}", std::nearbyint(value))
                                      : fmt::format("{:.{}f}", value, decimals);
    // A value that rounds to zero reads "0", never "-0".
    if (plain[0] == '-' && plain.find_first_not_of("-0.") == std::string::npos) plain.erase(0, 1);
    // The current language's separators, where it names them ("1.234,50" in German).
    const TextTable& texts = LanguageManager::Texts();
    // The live table is read on each call, so numbers follow a language change at once. Grouping
    // always writes "," and "." first, and the language's own separators are swapped in
    // afterwards.
    const auto group = texts.find(std::string_view(GameText::FORMAT_NUMBER_GROUP));
    const auto decimal = texts.find(std::string_view(GameText::FORMAT_NUMBER_DECIMAL));
    if (group == texts.end() && decimal == texts.end()) return GroupThousands(plain);
    // A language may name just one of the two separators; the other keeps its default.
    return WithSeparators(GroupThousands(plain), group == texts.end() ? "," : group->second,
                          decimal == texts.end() ? "." : decimal->second);
}

}  // namespace

std::string FormatN0(double value) {
    return FormatFixed(value, 0);
}

std::string FormatN2(double value) {
    return FormatFixed(value, 2);
}

std::string WithSeparators(std::string_view formatted, std::string_view group,
                           std::string_view decimal) {
    std::string out;
    out.reserve(formatted.size());
    // Both separators are swapped in a single pass. Replacing "," by "." first and "." by ","
    // afterwards would turn "1,234.50" into "1,234,50", because the new dots would be replaced
    // too.
    for (const char c : formatted) {
        if (c == ',') {
            out += group;
        } else if (c == '.') {
            out += decimal;
        } else {
            out += c;
        }
    }
    return out;
}

// Scans the format once from left to right. Arguments are copied to the output and not scanned
// again, so braces inside an argument stay as they are.
std::string CompositeFormat(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and takes no
        // argument. A single "}" outside a placeholder falls through and is copied.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        // With no closing brace ahead, the rest of the format is copied as written.
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        size_t p = 0;
        size_t index = 0;
        bool ok = p < inside.size() && std::isdigit(static_cast<unsigned char>(inside[p]));
        while (ok && p < inside.size() && std::isdigit(static_cast<unsigned char>(inside[p]))) {
            index = index * 10 + static_cast<size_t>(inside[p] - '0');
            // Stopping as soon as the index passes the argument count keeps a long run of digits
            // from overflowing it. An index equal to the count gets through here and is caught by
            // the check before the argument is read.
            if (index > args.size()) ok = false;
            ++p;
        }
        long alignment = 0;
        if (ok && p < inside.size() && inside[p] == ',') {
            ++p;
            bool negative = p < inside.size() && inside[p] == '-';
            if (negative) ++p;
            const size_t digitsStart = p;
            // At most four digits are read, which limits the padding to 9999. A fifth digit is
            // then found where only ":" or the end may stand, and the placeholder is left as
            // written.
            while (p < inside.size() && std::isdigit(static_cast<unsigned char>(inside[p])) &&
                   p - digitsStart < 4) {
                alignment = alignment * 10 + (inside[p] - '0');
                ++p;
            }
            // A comma needs at least one digit after it, so "{0,}" and "{0,-}" do not parse.
            ok = p > digitsStart;
            if (negative) alignment = -alignment;
        }
        if (ok && p < inside.size() && inside[p] != ':') ok = false;
        if (!ok || index >= args.size()) {
            out.append(format.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        const std::string& arg = args[index];
        const size_t width = static_cast<size_t>(std::labs(alignment));
        const size_t pad = width > arg.size() ? width - arg.size() : 0;
        // A positive alignment pads in front: "{0,5}" with "42" gives three spaces and then 42. A
        // negative one pads behind.
        if (alignment > 0) out.append(pad, ' ');
        out += arg;
        if (alignment < 0) out.append(pad, ' ');
        i = close + 1;
    }
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at every position without moving `start` on, and the loop
    // would never end.
    if (from.empty()) return std::string(text);
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t found = text.find(from, start);
        if (found == std::string_view::npos) break;
        out.append(text.substr(start, found - start));
        out.append(to);
        // The search goes on behind the match in the original text, so a `to` that contains `from`
        // is not replaced again.
        start = found + from.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace vantorra::app
