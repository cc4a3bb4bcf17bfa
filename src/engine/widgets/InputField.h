// InputField: a one- or multi-line text box. Clicking it gives it the keyboard focus; typed text is
// checked character by character against the character validation and cut at the character
// limit (counted in characters, not bytes). The same rules apply to text set by code, so nothing
// the rules refuse ever gets into the field. Password input shows one '*' per character. The
// placeholder shows while the field is empty. Typing goes in at the caret, which the arrow,
// Home and End keys move; text set by code puts the caret at the end.
#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/widgets/CharacterValidation.h"
#include "engine/widgets/EventHandlers.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"

namespace vantorra::engine {

class InputField : public Selectable, public IPointerClickHandler, public IFocusHandler {
public:
    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

    // 0 means no limit. Lowering it cuts the current text.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    // Setting a content type also sets the validation, input type and line type it stands for;
    // setting one of those alone makes the content type Custom.
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);
    CharacterValidation GetCharacterValidation() const { return validation_; }
    void SetCharacterValidation(CharacterValidation validation);
    InputType GetInputType() const { return inputType_; }
    void SetInputType(InputType type);
    LineType GetLineType() const { return lineType_; }
    void SetLineType(LineType type);
    bool MultiLine() const { return lineType_ != LineType::SingleLine; }

    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text) { textComponent_ = text, Refresh(); }
    GameObject* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(GameObject* object) { placeholder_ = object, Refresh(); }
    // What the text component shows (masked for passwords).
    std::string DisplayText() const;

    bool IsFocused() const { return focused_; }
    // In characters from the start.
    size_t CaretPosition() const { return caret_; }
    void SetCaretPosition(size_t position);
    // The caret as a byte offset into DisplayText(), for drawing it.
    size_t DisplayCaretOffset() const;
    Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
    // When the field loses the focus or Enter submits a single-line field.
    Event<const std::string&>& OnEndEdit() { return onEndEdit_; }

    void OnPointerClick(PointerEventData& data) override;
    void OnFocus() override;
    void OnBlur() override;
    void OnTextInput(const std::string& text) override;
    void OnKeyDown(KeyCode key) override;

protected:
    void Awake() override { Refresh(); }

private:
    void Set(const std::string& text, bool notify);
    // Replaces the characters [from, to) with `insert` and puts the caret after what went in.
    void Edit(size_t from, size_t to, const std::string& insert);
    // The text as the rules would have let it be typed.
    std::u32string Filter(const std::u32string& input) const;
    void Refresh();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    CharacterValidation validation_ = CharacterValidation::None;
    InputType inputType_ = InputType::Standard;
    LineType lineType_ = LineType::SingleLine;
    Ref<Text> textComponent_;
    Ref<GameObject> placeholder_;
    bool focused_ = false;
    size_t caret_ = 0;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
};

}  // namespace vantorra::engine
