// The character rules of input fields: which typed characters a field accepts where, and the
// content types that bundle a rule with an input and line type.
#pragma once

#include <string>

namespace vantorra::engine {

enum class CharacterValidation { None, Integer, Decimal, Alphanumeric, Name, EmailAddress };
enum class ContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
    Custom
};
enum class InputType { Standard, AutoCorrect, Password };
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

// The character to insert when `ch` is typed after `text` (whose code points are given), or 0 to
// refuse it. Name capitalises the first letter of each word. Control characters are always
// refused here; the field handles new lines itself.
char32_t ValidateCharacter(CharacterValidation rule, const std::u32string& text, char32_t ch);

}  // namespace vantorra::engine
