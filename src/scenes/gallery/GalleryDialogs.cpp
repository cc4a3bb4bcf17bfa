// Dialog layouts.
#include "scenes/gallery/GalleryDialogs.h"

#include "engine/widgets/RectTransform.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::scenes {

using namespace engine;
using ui::ButtonStyle;
using ui::WidgetFactory;

namespace {
// The gallery's dialogs are a little narrower than the game's.
constexpr float kCardWidth = 540;

// Adds the title and content labels to the card and hands them to the dialog through its fields.
// Both start empty because their words are set each time the dialog is shown. The dialog component
// must exist before this runs.
void Heading(GameObject* card, ui::UIMessageDialog* dialog) {
    const ui::Theme& t = ui::Theme::Current();
    Text* title =
        WidgetFactory::Label(card, "Title", "", t.subtitleSize, t.accent, TextAnchor::MiddleCenter);
    title->SetFontStyle(Text::Style::Bold);
    WidgetFactory::Prefer(title->Owner(), -1, ui::Theme::size.dialogTitleHeight);
    Text* content =
        WidgetFactory::Label(card, "Content", "", t.bodySize, t.text, TextAnchor::UpperCenter);
    WidgetFactory::Prefer(content->Owner(), -1, 58);
    dialog->textTitle = title;
    dialog->titleContent = content;
}

// Makes the centred row that the answer buttons go into; the caller passes the returned object on
// to Answer, once for each button.
GameObject* Buttons(GameObject* card) {
    GameObject* row = WidgetFactory::Object(card, "Buttons");
    WidgetFactory::Prefer(row, -1, ui::Theme::size.buttonRowHeight);
    auto* layout = WidgetFactory::Row(row, ui::Theme::space.l, 0);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    return row;
}

// The name serves as the button's object name, its caption and the key of its click handler, so
// names within a row should differ.
void Answer(GameObject* row, const char* name, ButtonStyle style, ui::UIMessageDialog* dialog,
            void (ui::UIMessageDialog::*answer)()) {
    engine::Button* button = WidgetFactory::Button(row, name, name, style);
    WidgetFactory::Prefer(button->Owner(), 140, 48);
    // The handler keeps the dialog and the member pointer by value, since both parameters are gone
    // by the time of a click. "Yes" with OnClickYes thus ends up as dialog->OnClickYes().
    button->OnClick().Add(dialog, name, [dialog, answer] { (dialog->*answer)(); });
}
}  // namespace

ui::UIMessageDialog* BuildMessageDialog(GameObject* parent) {
    // ModalCard returns the overlay and fills in card through its last parameter; the component
    // goes on the overlay, the content on the card.
    GameObject* card = nullptr;
    GameObject* overlay =
        WidgetFactory::ModalCard(parent, "MessageDialog", {kCardWidth, 230}, card);
    auto* dialog = overlay->AddComponent<ui::UIMessageDialog>();
    dialog->hideOnCreate = true;
    Heading(card, dialog);
    GameObject* row = Buttons(card);
    Answer(row, "Yes", ButtonStyle::Primary, dialog, &ui::UIMessageDialog::OnClickYes);
    Answer(row, "No", ButtonStyle::Secondary, dialog, &ui::UIMessageDialog::OnClickNo);
    Answer(row, "Cancel", ButtonStyle::Secondary, dialog, &ui::UIMessageDialog::OnClickCancel);
    // Activation comes last, once the labels, the hide flag and the button handlers are in place.
    overlay->SetActive(true);
    return dialog;
}

// Built like the message dialog, but 60 units taller to fit the 48-unit input field. The input
// dialog is passed to Heading and Answer as the message dialog it derives from.
ui::UIInputDialog* BuildInputDialog(GameObject* parent) {
    GameObject* card = nullptr;
    GameObject* overlay = WidgetFactory::ModalCard(parent, "InputDialog", {kCardWidth, 290}, card);
    auto* dialog = overlay->AddComponent<ui::UIInputDialog>();
    dialog->hideOnCreate = true;
    Heading(card, dialog);
    engine::InputField* field = WidgetFactory::InputField(card, "Input", "");
    WidgetFactory::Prefer(field->Owner(), -1, 48);
    dialog->inputContent = field;
    // The dialog gets the placeholder's text as well as the field, so the hint can change from one
    // question to the next.
    dialog->inputPlaceHolderText = field->Placeholder()->GetComponent<Text>();
    GameObject* row = Buttons(card);
    // Ok runs the same handler as Yes, so callers put their reaction in actionYes.
    Answer(row, "Ok", ButtonStyle::Primary, dialog, &ui::UIMessageDialog::OnClickYes);
    Answer(row, "Cancel", ButtonStyle::Secondary, dialog, &ui::UIMessageDialog::OnClickCancel);
    overlay->SetActive(true);
    return dialog;
}

}  // namespace vantorra::scenes
