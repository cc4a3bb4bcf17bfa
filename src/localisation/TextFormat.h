// Number and placeholder formatting under the localisation helpers (LanguageManager.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantorra::app {

// A whole number with thousands separators ("N0"): 1234567 gives "1,234,567" (the separators are
// the current language's "FORMAT_NUMBER_GROUP" and "FORMAT_NUMBER_DECIMAL" texts where it has
// them: "1.234.567" in German). A fraction is rounded
// to the nearest whole number, halves to even. NaN and infinities come out as "NaN", "Infinity" and
// "-Infinity" rather than as digits.
std::string FormatN0(double value);
// Two decimals with thousands separators ("N2"): 1234.5 gives "1,234.50".
std::string FormatN2(double value);

// Fills "{0}", "{1}", ... with the given texts. "{{" and "}}" stand for single braces, an alignment
// ("{0,5}", "{0,-5}") pads, and a format suffix ("{0:N0}") is ignored because the arguments are
// texts already. A placeholder with no argument, or one that does not parse, stays as it is
// written, so a translator's typo shows up on screen instead of stopping the game.
std::string CompositeFormat(std::string_view format, const std::vector<std::string>& args);

// A number written by FormatN0/FormatN2 with its separators swapped for a language's: every ","
// becomes `group` and every "." becomes `decimal` ("1,234.50" reads "1.234,50" in German).
std::string WithSeparators(std::string_view formatted, std::string_view group,
                           std::string_view decimal);

// Every occurrence of `from` in `text` replaced by `to`; an empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace vantorra::app
