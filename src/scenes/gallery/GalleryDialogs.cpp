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
// The overlay (starts inactive so the dialog's creation hook sees its fields) and its card.
GameObject* Overlay(GameObject* parent, const char* name, float cardHeight, GameObject*& card) {
    const ui::Theme& t = ui::Theme::Current();
    Image* dim = WidgetFactory::Panel(parent, name, t.overlay, 0);
    GameObject* overlay = dim->Owner();
    overlay->SetActive(false);
    RectOf(overlay)->Stretch();
    Image* back = WidgetFactory::Panel(overlay, "Card", t.panel, t.radius);
    back->SetOutline(t.border, 2);
    back->SetShadowSize(10);
    card = back->Owner();
    RectOf(card)->SetFixed({0.5f, 0.5f}, {0, 0}, {540, cardHeight});
    auto* column = WidgetFactory::Column(card, 14, 26);
    column->SetChildAlignment(TextAnchor::UpperCenter);
    return overlay;
}

void Heading(GameObject* card, ui::UIMessageDialog* dialog) {
    const ui::Theme& t = ui::Theme::Current();
    Text* title = WidgetFactory::Label(card, "Title", "", t.headingSize + 4, t.accent,
                                       TextAnchor::MiddleCenter);
    title->SetFontStyle(Text::Style::Bold);
    WidgetFactory::Prefer(title->Owner(), -1, 36);
    Text* content =
        WidgetFactory::Label(card, "Content", "", t.bodySize, t.text, TextAnchor::UpperCenter);
    WidgetFactory::Prefer(content->Owner(), -1, 58);
    dialog->textTitle = title;
    dialog->titleContent = content;
}

GameObject* Buttons(GameObject* card) {
    GameObject* row = WidgetFactory::Object(card, "Buttons");
    WidgetFactory::Prefer(row, -1, 50);
    auto* layout = WidgetFactory::Row(row, 12, 0);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    return row;
}

void Answer(GameObject* row, const char* name, ButtonStyle style, ui::UIMessageDialog* dialog,
            void (ui::UIMessageDialog::*answer)()) {
    engine::Button* button = WidgetFactory::Button(row, name, name, style);
    WidgetFactory::Prefer(button->Owner(), 140, 48);
    button->OnClick().Add(dialog, name, [dialog, answer] { (dialog->*answer)(); });
}
}  // namespace

ui::UIMessageDialog* BuildMessageDialog(GameObject* parent) {
    GameObject* card = nullptr;
    GameObject* overlay = Overlay(parent, "MessageDialog", 230, card);
    auto* dialog = overlay->AddComponent<ui::UIMessageDialog>();
    dialog->hideOnCreate = true;
    Heading(card, dialog);
    GameObject* row = Buttons(card);
    Answer(row, "Yes", ButtonStyle::Primary, dialog, &ui::UIMessageDialog::OnClickYes);
    Answer(row, "No", ButtonStyle::Secondary, dialog, &ui::UIMessageDialog::OnClickNo);
    Answer(row, "Cancel", ButtonStyle::Secondary, dialog, &ui::UIMessageDialog::OnClickCancel);
    overlay->SetActive(true);
    return dialog;
}

ui::UIInputDialog* BuildInputDialog(GameObject* parent) {
    GameObject* card = nullptr;
    GameObject* overlay = Overlay(parent, "InputDialog", 290, card);
    auto* dialog = overlay->AddComponent<ui::UIInputDialog>();
    dialog->hideOnCreate = true;
    Heading(card, dialog);
    engine::InputField* field = WidgetFactory::InputField(card, "Input", "");
    WidgetFactory::Prefer(field->Owner(), -1, 48);
    dialog->inputContent = field;
    dialog->inputPlaceHolderText = field->Placeholder()->GetComponent<Text>();
    GameObject* row = Buttons(card);
    Answer(row, "Ok", ButtonStyle::Primary, dialog, &ui::UIMessageDialog::OnClickYes);
    Answer(row, "Cancel", ButtonStyle::Secondary, dialog, &ui::UIMessageDialog::OnClickCancel);
    overlay->SetActive(true);
    return dialog;
}

}  // namespace vantorra::scenes
