// Character rules of input fields.
#include "engine/widgets/CharacterValidation.h"

namespace vantorra::engine {

namespace {
// Judges one typed character against the text already accepted before it and returns the
// character, perhaps with its case changed, or 0 to refuse it. The rules look only backwards, so a
// caller checking a longer string has to feed it left to right, growing the text with what was
// accepted.
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Letters beyond ASCII count as letters so that names such as "Zoë" or "Łukasz" can be typed.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
// Changes ASCII only; "ë" comes back as it is, so a name starting with it keeps the small letter.
char32_t Upper(char32_t c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}
char32_t Lower(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}
bool Contains(const std::u32string& s, char32_t c) {
    return s.find(c) != std::u32string::npos;
}
}  // namespace

char32_t ValidateCharacter(CharacterValidation rule, const std::u32string& text, char32_t ch) {
    // Refuses both control ranges, DEL and U+FFFD, which Unicode decoders put in place of
    // malformed bytes.
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0) || ch == 0xFFFD) return 0;
    const char32_t last = text.empty() ? 0 : text.back();
    switch (rule) {
        case CharacterValidation::None:
            return ch;
        case CharacterValidation::Integer:
            if (IsDigit(ch)) return ch;
            if (ch == '-' && text.empty()) return ch;
            return 0;
        case CharacterValidation::Decimal:
            if (IsDigit(ch)) return ch;
            if (ch == '-' && text.empty()) return ch;
            if (ch == '.' && !Contains(text, '.')) return ch;
            return 0;
        case CharacterValidation::Alphanumeric:
            return IsDigit(ch) || IsAsciiLetter(ch) ? ch : 0;
        case CharacterValidation::Name:
            // Typing "mARY aNN" gives "Mary Ann". After an apostrophe the letter is lowered, so
            // "o'neil" gives "O'neil".
            if (IsLetter(ch)) return text.empty() || last == ' ' ? Upper(ch) : Lower(ch);
            if (ch == ' ') return !text.empty() && last != ' ' && last != '\'' ? ch : 0;
            if (ch == '\'') {
                return !text.empty() && IsLetter(last) && !Contains(text, '\'') ? ch : 0;
            }
            return 0;
        case CharacterValidation::EmailAddress: {
            if (IsDigit(ch) || IsAsciiLetter(ch)) return ch;
            if (ch == '@') return !text.empty() && !Contains(text, '@') ? ch : 0;
            // Refuses a dot at the start, after another dot or right after the '@'.
            if (ch == '.') return !text.empty() && last != '.' && last != '@' ? ch : 0;
            static const std::u32string kSpecial = U"!#$%&'*+-/=?^_`{|}~";
            return Contains(kSpecial, ch) ? ch : 0;
        }
    }
    return 0;
}

}  // namespace vantorra::engine
