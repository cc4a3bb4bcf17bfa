// Shared layouts: labels, buttons, dialogs and the loading overlay in the default theme.
#include "scenes/app/SceneWidgets.h"

#include <algorithm>
#include <cmath>

#include "ui/UILanguageText.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/RectTransform.h"
#include "screens/ScreenTemplates.h"
#include "scenes/app/GameSounds.h"
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::ButtonStyle;
using ui::WidgetFactory;

// Assembles the widgets that the game's scenes share and returns them ready to use but not yet in
// view. TextLabel and TextButton tie a text to its language key with an English default, and the
// dialog builders are put together from them and from the local helpers for the heading and the
// answer row. Each builder connects the widgets to a dialog component on the outer layer; the
// loading overlay and the toast are returned inactive.
Text* TextLabel(GameObject* parent, const std::string& name, const char* key,
                const char* defaultText, float size, Color color, TextAnchor alignment) {
    Text* label = WidgetFactory::Label(parent, name, defaultText, size, color, alignment);
    ui::Localise(label, key, defaultText);
    return label;
}

// Localises the factory's child named "Label" if there is one, and adds the tap sound, so callers
// add only their own action.
engine::Button* TextButton(GameObject* parent, const std::string& name, const char* key,
                           const char* defaultText, ButtonStyle style) {
    engine::Button* button = WidgetFactory::Button(parent, name, defaultText, style);
    if (auto* label = button->Owner()->Find("Label")) {
        ui::Localise(label->GetComponent<Text>(), key, defaultText);
    }
    button->OnClick().Add(button, "PlayTap", [] { PlayTap(); });
    return button;
}

namespace {
// The height of a dialog's text below its title: two lines at the body size.
constexpr float kDialogTextHeight = 58;

void Heading(GameObject* card, ui::UIMessageDialog* dialog) {
    const ui::Theme& t = ui::Theme::Current();
    Text* title =
        WidgetFactory::Label(card, "Title", "", t.subtitleSize, t.accent, TextAnchor::MiddleCenter);
    title->SetFontStyle(Text::Style::Bold);
    WidgetFactory::Prefer(title->Owner(), -1, ui::Theme::size.dialogTitleHeight);
    Text* content =
        WidgetFactory::Label(card, "Content", "", t.bodySize, t.text, TextAnchor::UpperCenter);
    content->SetWrap(true);
    WidgetFactory::Prefer(content->Owner(), -1, kDialogTextHeight);
    dialog->textTitle = title;
    dialog->titleContent = content;
}

GameObject* ButtonRow(GameObject* card) {
    GameObject* row = WidgetFactory::Object(card, "Buttons");
    WidgetFactory::Prefer(row, -1, ui::Theme::size.buttonRowHeight);
    WidgetFactory::Row(row, ui::Theme::space.l, 0)->SetChildAlignment(TextAnchor::MiddleCenter);
    return row;
}

template <class Dialog>
void Answer(GameObject* row, const char* name, const char* key, const char* defaultText,
            ButtonStyle style, Dialog* dialog, void (ui::UIMessageDialog::*answer)()) {
    engine::Button* button = TextButton(row, name, key, defaultText, style);
    WidgetFactory::Prefer(button->Owner(), 150, 48);
    button->OnClick().Add(dialog, name, [dialog, answer] { (dialog->*answer)(); });
}

// Grows a message card with its text, so a long message (a store's reason under an error's text)
// wraps onto lines of its own above the buttons instead of running under them. The widgets hold no
// font metrics, so the lines are estimated from the text on the generous side: a Latin glyph at
// most 0.6 of the text size wide, a CJK one a whole size, and a tenth of each line lost to word
// wrapping. The card never grows past the reference screen; a text longer still ends in "...".
class FitCardToText : public Component {
public:
    Ref<Text> content;
    Ref<RectTransform> card;
    Vector2 baseCardSize;
    float baseContentHeight = 0;

    void LateUpdate() override {
        Text* text = content.Get();
        RectTransform* rect = card.Get();
        if (text == nullptr || rect == nullptr || text->GetText() == fitted_) return;
        fitted_ = text->GetText();
        const float lineHeight = std::ceil(text->FontSize() * 1.25f);
        float height =
            std::max(baseContentHeight, EstimatedLines(fitted_, text->FontSize()) * lineHeight);
        float cardHeight = baseCardSize.y + height - baseContentHeight;
        if (cardHeight > kMaxCardHeight) {
            height -= cardHeight - kMaxCardHeight;
            cardHeight = kMaxCardHeight;
        }
        WidgetFactory::Prefer(text->Owner(), -1, height);
        rect->SetSizeDelta({baseCardSize.x, cardHeight});
    }

private:
    static constexpr float kMaxCardHeight = 640;
    static constexpr float kPadding = 26;  // the modal card's own, on either side

    float EstimatedLines(const std::string& textValue, float size) const {
        const float width = (baseCardSize.x - 2 * kPadding) * 0.9f;
        float lines = 0;
        float line = 0;
        auto endLine = [&] {
            lines += std::max(1.0f, std::ceil(line / width));
            line = 0;
        };
        for (size_t i = 0; i < textValue.size(); ++i) {
            const auto byte = static_cast<unsigned char>(textValue[i]);
            if (byte == '\n') {
                endLine();
            } else if (byte < 0x80 || (byte >= 0xC0 && byte < 0xE0)) {
                line += size * 0.6f;
            } else if (byte >= 0xE0) {
                line += size;  // three and four byte characters: CJK and the like
            }
        }
        endLine();
        return lines;
    }

    std::string fitted_;
};
}  // namespace

ui::UIMessageDialog* BuildGameMessageDialog(GameObject* parent) {
    GameObject* card = nullptr;
    constexpr Vector2 kCard{560, 240};
    GameObject* layer = WidgetFactory::ModalCard(parent, "MessageDialog", kCard, card);
    auto* dialog = layer->AddComponent<ui::UIMessageDialog>();
    dialog->hideOnCreate = true;
    Heading(card, dialog);
    auto* fit = layer->AddComponent<FitCardToText>();
    fit->content = dialog->titleContent;
    fit->card = RectOf(card);
    fit->baseCardSize = kCard;
    fit->baseContentHeight = kDialogTextHeight;
    dialog->titleContent->SetEllipsis(true);
    GameObject* row = ButtonRow(card);
    Answer(row, "Yes", SceneTexts::OK, "OK", ButtonStyle::Primary, dialog,
           &ui::UIMessageDialog::OnClickYes);
    Answer(row, "No", SceneTexts::NO, "No", ButtonStyle::Secondary, dialog,
           &ui::UIMessageDialog::OnClickNo);
    Answer(row, "Cancel", SceneTexts::CANCEL, "Cancel", ButtonStyle::Secondary, dialog,
           &ui::UIMessageDialog::OnClickCancel);
    // A message has its confirm answer alone; a question (a price to confirm) also has No.
    dialog->noObject = row->Find("No");
    dialog->cancelObject = row->Find("Cancel");
    row->Find("No")->SetActive(false);
    row->Find("Cancel")->SetActive(false);
    layer->SetActive(true);
    return dialog;
}

// Has a single answer, which runs the same OnClickYes as the message dialog's confirm button.
ui::UIInputDialog* BuildGameInputDialog(GameObject* parent) {
    GameObject* card = nullptr;
    GameObject* layer = WidgetFactory::ModalCard(parent, "InputDialog", {560, 290}, card);
    auto* dialog = layer->AddComponent<ui::UIInputDialog>();
    dialog->hideOnCreate = true;
    dialog->defaultCharacterLimit = 24;
    Heading(card, dialog);
    engine::InputField* field = WidgetFactory::InputField(card, "Input", "");
    WidgetFactory::Prefer(field->Owner(), -1, 48);
    dialog->inputContent = field;
    // The field's placeholder is an object of its own; the dialog needs its Text to change the
    // hint.
    dialog->inputPlaceHolderText = field->Placeholder()->GetComponent<Text>();
    GameObject* row = ButtonRow(card);
    Answer(row, "Ok", SceneTexts::OK, "OK", ButtonStyle::Primary, dialog,
           &ui::UIMessageDialog::OnClickYes);
    layer->SetActive(true);
    return dialog;
}

app::UIRewardItemsDialog* BuildRewardItemsDialog(GameObject* parent) {
    const ui::Theme& t = ui::Theme::Current();
    GameObject* card = nullptr;
    GameObject* layer = WidgetFactory::ModalCard(parent, "RewardItemsDialog", {680, 520}, card);
    auto* dialog = layer->AddComponent<app::UIRewardItemsDialog>();
    dialog->hideOnCreate = true;
    Text* title = TextLabel(card, "Title", SceneTexts::TITLE_REWARD_ITEMS, "Received items",
                            t.subtitleSize, t.accent, TextAnchor::MiddleCenter);
    title->SetFontStyle(Text::Style::Bold);
    WidgetFactory::Prefer(title->Owner(), -1, ui::Theme::size.dialogTitleHeight);
    // The items as cards (icon, name, level), filled by the game's reward slot.
    GameObject* scroll = nullptr;
    // Returns the grid that receives the cards and hands back the scroll view through the last
    // argument. The view is 330 high and three rows of 140 need 420, so a longer reward list
    // scrolls.
    GameObject* grid = ScrollGrid(card, "Items", {110, 140}, scroll);
    WidgetFactory::Prefer(scroll, -1, 330);
    auto* list = scroll->AddComponent<screens::UIItemList>();
    list->itemTemplate = screens::ItemCard();
    list->container = grid;
    // A second component on the same layer: the dialog handles showing and hiding, and this one
    // fills the cards. RewardItemCards depends on both being on one object.
    layer->AddComponent<screens::UIRewardItems>()->uiItemList = list;
    // The dialog's own text list ("Title x amount") is kept for readers of the dialog, hidden
    // behind the cards.
    Text* lines = WidgetFactory::Label(card, "Lines", "", t.smallSize, t.mutedText);
    // Keeps the text from taking up room in the card's column even if it is made active.
    auto* ignore = lines->Owner()->AddComponent<LayoutElement>();
    ignore->SetIgnoreLayout(true);
    lines->Owner()->SetActive(false);
    dialog->textItems = lines;
    GameObject* row = ButtonRow(card);
    engine::Button* ok = TextButton(row, "Ok", SceneTexts::OK, "OK");
    WidgetFactory::Prefer(ok->Owner(), 150, 48);
    ok->OnClick().Add(dialog, "Hide", [dialog] { dialog->Hide(); });
    layer->SetActive(true);
    return dialog;
}

// Gives the card view that belongs to a reward dialog, or null when there is no dialog or its
// object has no such component.
screens::UIRewardItems* RewardItemCards(app::UIRewardItemsDialog* dialog) {
    return dialog != nullptr ? dialog->Owner()->GetComponent<screens::UIRewardItems>() : nullptr;
}

// Covers the whole parent with a dimming panel and centres the pill on it. The returned layer is
// the object to switch on and off.
GameObject* BuildLoadingOverlay(GameObject* parent) {
    const ui::Theme& t = ui::Theme::Current();
    Image* dim = WidgetFactory::Panel(parent, "Loading", t.overlay, 0);
    GameObject* layer = dim->Owner();
    RectOf(layer)->Stretch();
    Image* pill = WidgetFactory::Panel(layer, "Spinner", t.panelRaised, 26);
    pill->SetOutline(t.highlight, 2);
    RectOf(pill->Owner())->SetFixed({0.5f, 0.5f}, {0, 0}, {240, 56});
    Text* label = TextLabel(pill->Owner(), "Label", SceneTexts::LOADING, "Loading...", t.bodySize,
                            t.text, TextAnchor::MiddleCenter);
    RectOf(label->Owner())->Stretch();
    layer->SetActive(false);
    return layer;
}

// Neither the pill nor its text catches taps, so the buttons under a toast stay usable. The text
// gets 520 - 16 - 16 = 488 units of width.
ui::UIToast* BuildToast(GameObject* parent) {
    const ui::Theme& t = ui::Theme::Current();
    Image* pill = WidgetFactory::Panel(parent, "Toast", t.panelRaised, 24);
    pill->SetOutline(t.highlight, 2);
    pill->SetRaycastTarget(false);
    // Above the tab bar and the banner of a phone, clear of a dialog's buttons.
    RectOf(pill->Owner())->SetFixed({0.5f, 0}, {0, 190}, {520, 52});
    Text* text = WidgetFactory::Label(pill->Owner(), "Text", "", t.bodySize, t.text,
                                      TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    RectOf(text->Owner())->Stretch(16, 0, 16, 0);
    auto* toast = pill->Owner()->AddComponent<ui::UIToast>();
    toast->text = text;
    pill->Owner()->SetActive(false);
    return toast;
}

}  // namespace vantorra::scenes
