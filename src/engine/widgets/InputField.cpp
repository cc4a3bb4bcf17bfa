// Input field editing and its rules.
#include "engine/widgets/InputField.h"

#include <algorithm>

#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Utf8.h"

namespace vantorra::engine {

namespace {
// Edits text that is stored as UTF-8 but counted in code points, the caret included. Set()
// replaces the whole text and Edit() a range of it; both pass the result through Filter(), then
// refresh the shown text and announce a change. The event system brings focus, typed text and
// keys, which count only while focused_ is set and the field is interactable. Losing the focus
// ends the edit and fires onEndEdit_.
std::u32string ToU32(const std::string& s) {
    const auto cps = utf8::Decode(s);
    return {cps.begin(), cps.end()};
}
std::string ToUtf8(const std::u32string& s) {
    return utf8::Encode(std::vector<char32_t>(s.begin(), s.end()));
}
}  // namespace

// Rebuilds the text from the left, judging each character against what was accepted so far. Under
// the Integer rule "12-3" becomes "123", because the minus sign no longer stands at the start.
std::u32string InputField::Filter(const std::u32string& input) const {
    std::u32string out;
    for (char32_t ch : input) {
        // A limit of 0 means no limit.
        if (characterLimit_ > 0 && out.size() >= static_cast<size_t>(characterLimit_)) break;
        // Dropping the carriage return turns a pasted "\r\n" into one line break.
        if (ch == '\r') continue;
        if (ch == '\n') {
            // Line breaks are settled here because ValidateCharacter refuses control characters.
            if (lineType_ == LineType::MultiLineNewline) out += ch;
            continue;
        }
        if (char32_t accepted = ValidateCharacter(validation_, out, ch)) out += accepted;
    }
    return out;
}

void InputField::Set(const std::string& text, bool notify) {
    const std::string filtered = ToUtf8(Filter(ToU32(text)));
    // The caret goes to the end even when the text turns out unchanged and the method returns
    // early.
    caret_ = utf8::Length(filtered);
    if (filtered == text_) return;
    text_ = filtered;
    Refresh();
    if (notify) onValueChanged_.Invoke(text_);
}

// Replaces the code points from `from` up to, but not including, `to`. Equal positions insert and
// an empty `insert` deletes. Positions beyond the end are clamped, so callers may pass caret_ + 1
// freely.
void InputField::Edit(size_t from, size_t to, const std::string& insert) {
    const std::u32string current = ToU32(text_);
    from = std::min(from, current.size());
    to = std::clamp(to, from, current.size());
    const std::u32string before = current.substr(0, from);
    const std::u32string after = current.substr(to);
    std::u32string typed = ToU32(insert);
    if (characterLimit_ > 0) {
        // A full field takes nothing more: what was there stays, and what does not fit is dropped.
        const size_t kept = before.size() + after.size();
        // With a limit of 5, typing "xyz" after the "a" of "abcd" leaves room for 1, giving
        // "axbcd".
        const size_t room =
            kept < static_cast<size_t>(characterLimit_) ? characterLimit_ - kept : 0;
        if (typed.size() > room) typed.resize(room);
    }
    // The rules run over the whole new text, so what was typed is checked where it lands (a
    // minus sign only at the start, one '@' in an address) and the limit keeps the earlier text.
    const std::u32string head = Filter(before + typed);
    // Filtering everything can also alter text behind the caret: under the Name rule, typing "b"
    // before "Ann" gives "Bann".
    const std::u32string all = Filter(before + typed + after);
    const std::string next = ToUtf8(all);
    // The filtered head tells how far the caret moves. A refused character adds nothing to it, so
    // typing "x" into an Integer field leaves the caret where it was.
    const size_t caret = std::min(head.size(), all.size());
    if (next != text_) {
        text_ = next;
        // Set before the callback, so a listener already sees the caret that fits the new text.
        caret_ = caret;
        Refresh();
        onValueChanged_.Invoke(text_);
    }
    caret_ = caret;
}

void InputField::SetCaretPosition(size_t position) {
    caret_ = std::min(position, utf8::Length(text_));
}

size_t InputField::DisplayCaretOffset() const {
    if (inputType_ == InputType::Password) return caret_;  // one '*' byte per character
    const auto cps = utf8::Decode(text_);
    size_t bytes = 0;
    // Turns the caret from code points into bytes of the displayed text: behind "Zoë" caret 3
    // gives 1 + 1 + 2 = 4.
    for (size_t i = 0; i < caret_ && i < cps.size(); ++i) bytes += utf8::Encode(cps[i]).size();
    return bytes;
}

void InputField::SetCharacterLimit(int limit) {
    // A negative limit is stored as 0, meaning unlimited. The text is then set again to bring it
    // under the new limit.
    characterLimit_ = limit < 0 ? 0 : limit;
    SetText(text_);
}

// Sets the line type, input type and rule that belong to a content type, then sets the text again
// under them. Standard and Autocorrected leave the line type as it is.
void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    switch (type) {
        case ContentType::Standard:
            inputType_ = InputType::Standard;
            validation_ = CharacterValidation::None;
            break;
        case ContentType::Autocorrected:
            inputType_ = InputType::AutoCorrect;
            validation_ = CharacterValidation::None;
            break;
        case ContentType::IntegerNumber:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            validation_ = CharacterValidation::Integer;
            break;
        case ContentType::DecimalNumber:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            validation_ = CharacterValidation::Decimal;
            break;
        case ContentType::Alphanumeric:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            validation_ = CharacterValidation::Alphanumeric;
            break;
        case ContentType::Name:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            validation_ = CharacterValidation::Name;
            break;
        case ContentType::EmailAddress:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            validation_ = CharacterValidation::EmailAddress;
            break;
        case ContentType::Password:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Password;
            validation_ = CharacterValidation::None;
            break;
        case ContentType::Pin:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Password;
            validation_ = CharacterValidation::Integer;
            break;
        // Custom keeps the settings made one by one.
        case ContentType::Custom:
            break;
    }
    SetText(text_);
}

void InputField::SetCharacterValidation(CharacterValidation validation) {
    validation_ = validation;
    // A rule chosen by itself no longer matches a preset.
    contentType_ = ContentType::Custom;
    SetText(text_);
}

void InputField::SetInputType(InputType type) {
    inputType_ = type;
    contentType_ = ContentType::Custom;
    // The input type changes how the text is shown, not which characters are accepted, so a
    // refresh is enough.
    Refresh();
}

void InputField::SetLineType(LineType type) {
    lineType_ = type;
    // These two presets fix no line type, so they survive the change; the others become Custom.
    if (contentType_ != ContentType::Standard && contentType_ != ContentType::Autocorrected) {
        contentType_ = ContentType::Custom;
    }
    SetText(text_);
}

std::string InputField::DisplayText() const {
    if (inputType_ != InputType::Password) return text_;
    // One star per code point, not per byte, which DisplayCaretOffset() relies on for passwords.
    return std::string(utf8::Length(text_), '*');
}

void InputField::Refresh() {
    if (Text* text = TextComponent()) text->SetText(DisplayText());
    // The placeholder shows only while the text is empty.
    if (GameObject* placeholder = Placeholder()) placeholder->SetActive(text_.empty());
}

void InputField::OnPointerClick(PointerEventData&) {
    // The press already moved the focus here; a click on a non-interactable field gives it back.
    if (!IsInteractable()) {
        if (EventSystem* events = EventSystem::Current(); events && events->Focused() == Owner()) {
            events->SetFocused(nullptr);
        }
    }
}

void InputField::OnFocus() {
    // On a non-interactable field this stays false, so keys are ignored and the later blur reports
    // no end of edit.
    focused_ = IsInteractable();
}

void InputField::OnBlur() {
    if (!focused_) return;
    // Cleared before the callback, so a listener that causes another blur does not fire onEndEdit_
    // twice.
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_ || !IsInteractable()) return;
    Edit(caret_, caret_, typed);
}

void InputField::OnKeyDown(KeyCode key) {
    if (!focused_ || !IsInteractable()) return;
    switch (key) {
        case KeyCode::Backspace:
            // At caret 0 the subtraction would wrap to a huge position, which Edit() clamps to the
            // end, and the caret would jump there.
            if (caret_ > 0) Edit(caret_ - 1, caret_, "");
            break;
        case KeyCode::Delete:
            // At the end of the text the range clamps to nothing and the text stays as it is.
            Edit(caret_, caret_ + 1, "");
            break;
        case KeyCode::Left:
            SetCaretPosition(caret_ > 0 ? caret_ - 1 : 0);
            break;
        case KeyCode::Right:
            SetCaretPosition(caret_ + 1);
            break;
        case KeyCode::Home:
            caret_ = 0;
            break;
        case KeyCode::End:
            SetCaretPosition(utf8::Length(text_));
            break;
        case KeyCode::Enter:
            if (lineType_ == LineType::MultiLineNewline) {
                // Only this line type takes a line break; in the others Enter gives up the focus,
                // which leads to OnBlur().
                Edit(caret_, caret_, "\n");
            } else if (EventSystem* events = EventSystem::Current()) {
                events->SetFocused(nullptr);  // ends the edit
            }
            break;
        case KeyCode::Escape:
            // Ends the edit just as Enter does: the typed text stays and onEndEdit_ fires.
            if (EventSystem* events = EventSystem::Current()) events->SetFocused(nullptr);
            break;
        default:
            break;
    }
}

}  // namespace vantorra::engine
