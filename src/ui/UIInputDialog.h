// UIInputDialog: a message dialog with a text field. Its settings go back to the defaults before
// every showing (SetInputPropertiesToDefault) and its text is cleared whenever it hides; since an
// answer runs its action before hiding, the action still reads what was typed.
#pragma once

#include "engine/widgets/InputField.h"
#include "ui/UIMessageDialog.h"

namespace vantorra::ui {

class UIInputDialog : public UIMessageDialog {
public:
    engine::Ref<engine::InputField> inputContent;
    engine::Ref<engine::Text> inputPlaceHolderText;
    std::string defaultPlaceHolder = "Enter text...";
    int defaultCharacterLimit = 0;
    engine::CharacterValidation defaultCharacterValidation = engine::CharacterValidation::None;
    engine::ContentType defaultContentType = engine::ContentType::Standard;
    engine::InputType defaultInputType = engine::InputType::Standard;
    engine::LineType defaultLineType = engine::LineType::SingleLine;

    // With the field (or placeholder) missing these read as ""/0 and ignore writes.
    std::string InputContent() const;
    void SetInputContent(const std::string& text);
    std::string InputPlaceHolder() const;
    void SetInputPlaceHolder(const std::string& text);
    int InputCharacterLimit() const;
    void SetInputCharacterLimit(int limit);
    engine::CharacterValidation InputCharacterValidation() const;
    void SetInputCharacterValidation(engine::CharacterValidation validation);
    engine::ContentType InputContentType() const;
    void SetInputContentType(engine::ContentType type);
    engine::InputType InputInputType() const;
    void SetInputInputType(engine::InputType type);
    engine::LineType InputLineType() const;
    void SetInputLineType(engine::LineType type);

    void SetInputPropertiesToDefault();
    void Hide() override;
};

}  // namespace vantorra::ui
