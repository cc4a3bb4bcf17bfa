// Input field editing and its rules.
#include "engine/widgets/InputField.h"

#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Utf8.h"

namespace vantorra::engine {

namespace {
std::u32string ToU32(const std::string& s) {
    const auto cps = utf8::Decode(s);
    return {cps.begin(), cps.end()};
}
std::string ToUtf8(const std::u32string& s) { return utf8::Encode(std::vector<char32_t>(s.begin(), s.end())); }
}  // namespace

std::u32string InputField::Filter(const std::u32string& input) const {
    std::u32string out;
    for (char32_t ch : input) {
        if (characterLimit_ > 0 && out.size() >= static_cast<size_t>(characterLimit_)) break;
        if (ch == '\r') continue;
        if (ch == '\n') {
            if (lineType_ == LineType::MultiLineNewline) out += ch;
            continue;
        }
        if (char32_t accepted = ValidateCharacter(validation_, out, ch)) out += accepted;
    }
    return out;
}

void InputField::Set(const std::string& text, bool notify) {
    const std::string filtered = ToUtf8(Filter(ToU32(text)));
    if (filtered == text_) return;
    text_ = filtered;
    Refresh();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    SetText(text_);
}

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
        case ContentType::Custom: break;
    }
    SetText(text_);
}

void InputField::SetCharacterValidation(CharacterValidation validation) {
    validation_ = validation;
    contentType_ = ContentType::Custom;
    SetText(text_);
}

void InputField::SetInputType(InputType type) {
    inputType_ = type;
    contentType_ = ContentType::Custom;
    Refresh();
}

void InputField::SetLineType(LineType type) {
    lineType_ = type;
    if (contentType_ != ContentType::Standard && contentType_ != ContentType::Autocorrected) {
        contentType_ = ContentType::Custom;
    }
    SetText(text_);
}

std::string InputField::DisplayText() const {
    if (inputType_ != InputType::Password) return text_;
    return std::string(utf8::Length(text_), '*');
}

void InputField::Refresh() {
    if (Text* text = TextComponent()) text->SetText(DisplayText());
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

void InputField::OnFocus() { focused_ = IsInteractable(); }

void InputField::OnBlur() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_ || !IsInteractable()) return;
    SetText(text_ + typed);
}

void InputField::OnKeyDown(KeyCode key) {
    if (!focused_ || !IsInteractable()) return;
    switch (key) {
        case KeyCode::Backspace: {
            std::u32string cps = ToU32(text_);
            if (cps.empty()) return;
            cps.pop_back();
            SetText(ToUtf8(cps));
            break;
        }
        case KeyCode::Enter:
            if (lineType_ == LineType::MultiLineNewline) {
                SetText(text_ + "\n");
            } else if (EventSystem* events = EventSystem::Current()) {
                events->SetFocused(nullptr);  // ends the edit
            }
            break;
        case KeyCode::Escape:
            if (EventSystem* events = EventSystem::Current()) events->SetFocused(nullptr);
            break;
        default: break;
    }
}

}  // namespace vantorra::engine
