// Input dialog settings.
#include "ui/UIInputDialog.h"

namespace vantorra::ui {

using namespace engine;

// Without an input field the getters return a neutral value, here an empty string, and the setters
// do nothing. A setting made while the field is unset is not remembered, so assign the field
// first.
std::string UIInputDialog::InputContent() const {
    return inputContent ? inputContent->GetText() : std::string();
}
void UIInputDialog::SetInputContent(const std::string& text) {
    if (inputContent) inputContent->SetText(text);
}
// The placeholder has its own reference, so it can be missing while the field is present, and the
// other way round.
std::string UIInputDialog::InputPlaceHolder() const {
    return inputPlaceHolderText ? inputPlaceHolderText->GetText() : std::string();
}
void UIInputDialog::SetInputPlaceHolder(const std::string& text) {
    if (inputPlaceHolderText) inputPlaceHolderText->SetText(text);
}
// A result of 0 may also mean that there is no field.
int UIInputDialog::InputCharacterLimit() const {
    return inputContent ? inputContent->CharacterLimit() : 0;
}
void UIInputDialog::SetInputCharacterLimit(int limit) {
    if (inputContent) inputContent->SetCharacterLimit(limit);
}
CharacterValidation UIInputDialog::InputCharacterValidation() const {
    return inputContent ? inputContent->GetCharacterValidation() : CharacterValidation::None;
}
void UIInputDialog::SetInputCharacterValidation(CharacterValidation validation) {
    if (inputContent) inputContent->SetCharacterValidation(validation);
}
ContentType UIInputDialog::InputContentType() const {
    return inputContent ? inputContent->GetContentType() : ContentType::Standard;
}
void UIInputDialog::SetInputContentType(ContentType type) {
    if (inputContent) inputContent->SetContentType(type);
}
InputType UIInputDialog::InputInputType() const {
    return inputContent ? inputContent->GetInputType() : InputType::Standard;
}
void UIInputDialog::SetInputInputType(InputType type) {
    if (inputContent) inputContent->SetInputType(type);
}
LineType UIInputDialog::InputLineType() const {
    return inputContent ? inputContent->GetLineType() : LineType::SingleLine;
}
void UIInputDialog::SetInputLineType(LineType type) {
    if (inputContent) inputContent->SetLineType(type);
}

// Takes the default members as they are at the time of the call. The typed text is left alone.
void UIInputDialog::SetInputPropertiesToDefault() {
    SetInputCharacterLimit(defaultCharacterLimit);
    SetInputCharacterValidation(defaultCharacterValidation);
    SetInputLineType(defaultLineType);
    SetInputPlaceHolder(defaultPlaceHolder);
    SetInputInputType(defaultInputType);
    // Applied last, so whatever the field does on a content type change has the final word over
    // the settings above.
    SetInputContentType(defaultContentType);
}

void UIInputDialog::Hide() {
    UIMessageDialog::Hide();
    // Cleared after the base Hide(), so code running inside that call can still read the answer
    // through InputContent(); once this returns it is gone. Text meant for the next opening must
    // be set after hiding.
    SetInputContent("");
}

}  // namespace vantorra::ui
