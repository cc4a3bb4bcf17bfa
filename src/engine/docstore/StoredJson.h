// A quick reader for the JSON text the store writes, used before the general parser.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vantorra::engine {

// Reading a stored document is mostly parsing its body, and the general parser spends most of its
// time on generality the bodies do not need. This reads the plain subset the store writes for
// ordinary documents (objects, arrays, ASCII strings with the short escapes, integers, true, false,
// null) into the same value the general parser would give, and answers nothing for anything else
// (non-ASCII text, \u escapes, fractions and exponents, integers beyond 64 bits, damaged text),
// which then goes to the general parser: it decides, and reports errors.
std::optional<nlohmann::json> ReadStoredJson(std::string_view text);

}  // namespace vantorra::engine
