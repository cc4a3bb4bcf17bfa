// Gallery layout. Sections are cards in a grid that shows two columns on a landscape screen and
// one on a portrait one, inside a scroll view under the header.
#include "scenes/gallery/GalleryScene.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ToggleGroup.h"
#include "scenes/gallery/GalleryDialogs.h"
#include "scenes/gallery/GalleryHeroList.h"
#include "ui/Theme.h"
#include "ui/ToggleSlider.h"
#include "ui/UIDraggable.h"
#include "ui/WidgetFactory.h"

namespace vantorra::scenes {

using namespace engine;
using ui::ButtonStyle;
using ui::Theme;
using ui::WidgetFactory;

namespace {

// Builds the widget gallery: a header with a status line, a scrolling grid of section cards, a
// draggable window and two dialogs on a canvas above. BuildGallery lays out the frame first, then
// calls one function for each card, and these wire their widgets to handlers. Many handlers report
// through the shared state's Say, which writes to the status label, so that label must be set
// before a handler runs. The handlers hold plain references and pointers, and a component on the
// main canvas keeps the shared state alive for them.
struct Gallery {
    World& world;
    GameObject* canvas = nullptr;
    Text* status = nullptr;
    void Say(const std::string& text) const { status->SetText(text); }
};

// Makes the panel of one section with its heading and returns the panel's object, so whatever the
// caller adds to it is stacked below the heading.
GameObject* Card(GameObject* grid, const char* name, const char* heading) {
    const Theme& t = Theme::Current();
    Image* back = WidgetFactory::Panel(grid, name, t.panel, t.radius);
    back->SetOutline(t.border, 1.5f);
    back->SetShadowSize(6);
    auto* column = WidgetFactory::Column(back->Owner(), 12, 20);
    // The card's height follows its content, which the grid relies on, as its cells set only a
    // width.
    column->SetFitContent(true);
    Text* title = WidgetFactory::Label(back->Owner(), "Heading", heading, t.headingSize, t.accent);
    title->SetFontStyle(Text::Style::Bold);
    WidgetFactory::Prefer(title->Owner(), -1, 30);
    return back->Owner();
}

// Makes a line of fixed height whose children are placed side by side; the caller adds them and
// gives each its own size.
GameObject* Row(GameObject* parent, const char* name, float height) {
    GameObject* row = WidgetFactory::Object(parent, name);
    WidgetFactory::Prefer(row, -1, height);
    // The qualified name picks the factory's layout helper; a plain Row would mean this function.
    WidgetFactory::Row(row, 12, 0);
    return row;
}

// Returns the label so that a caller can rewrite it later, as the slider and hero cards do; fixed
// hints ignore the result.
Text* Note(GameObject* parent, const char* name, const std::string& text) {
    const Theme& t = Theme::Current();
    Text* note = WidgetFactory::Label(parent, name, text, t.bodySize, t.mutedText);
    WidgetFactory::Prefer(note->Owner(), -1, 26);
    return note;
}

void Buttons(Gallery& g, GameObject* grid) {
    GameObject* card = Card(grid, "Buttons", "Buttons");
    GameObject* row = Row(card, "Row", 50);
    const std::vector<std::pair<const char*, ButtonStyle>> buttons = {
        {"Play", ButtonStyle::Primary},
        {"Options", ButtonStyle::Secondary},
        {"Delete", ButtonStyle::Danger},
        {"Locked", ButtonStyle::Secondary}};
    for (const auto& [name, style] : buttons) {
        engine::Button* button = WidgetFactory::Button(row, name, name, style);
        WidgetFactory::Prefer(button->Owner(), 118, 46);
        // The handler needs its own string: a structured binding cannot be captured before C++20,
        // and "Clicked " + label needs a std::string on one side.
        const std::string label = name;
        button->OnClick().Add(&g, name, [&g, label] { g.Say("Clicked " + label); });
        // Comparing the std::string compares the text; comparing the two char pointers would not.
        if (label == "Locked") button->SetInteractable(false);
    }
    Note(card, "Hint", "Locked is not interactable: clicks do nothing.");
}

void Toggles(Gallery& g, GameObject* grid) {
    GameObject* card = Card(grid, "Toggles", "Toggles and groups");
    GameObject* row = Row(card, "Options", 40);
    for (const char* name : {"Sound", "Music"}) {
        engine::Toggle* toggle = WidgetFactory::Toggle(row, name, name);
        WidgetFactory::Prefer(toggle->Owner(), 150, 40);
        // Sound starts on and Music off. Setting this without a notification keeps the start state
        // from being reported as something the player did.
        toggle->SetIsOnWithoutNotify(std::string(name) == "Sound");
        const std::string label = name;
        toggle->OnValueChanged().Add(
            &g, name, [&g, label](bool on) { g.Say(label + (on ? " on" : " off")); });
    }
    GameObject* levels = Row(card, "Difficulty", 40);
    // The group sits on the row itself and ties the three levels together as one choice.
    auto* group = levels->AddComponent<ToggleGroup>();
    for (const char* name : {"Easy", "Normal", "Hard"}) {
        engine::Toggle* toggle = WidgetFactory::Toggle(levels, name, name);
        WidgetFactory::Prefer(toggle->Owner(), 150, 40);
        // Normal is already on when it joins the group, so the group starts with a choice made.
        toggle->SetIsOnWithoutNotify(std::string(name) == "Normal");
        toggle->SetGroup(group);
        const std::string label = name;
        toggle->OnValueChanged().Add(&g, name, [&g, label](bool on) {
            // Switching from Normal to Hard changes two toggles. Only the one turning on reports,
            // so the status names the new level whichever of them fires first.
            if (on) g.Say("Difficulty: " + label);
        });
    }
}

void Sliders(Gallery& g, GameObject* grid) {
    const Theme& t = Theme::Current();
    GameObject* card = Card(grid, "Sliders", "Sliders");
    GameObject* row = Row(card, "VolumeRow", 36);
    // The caption is written by hand to match the slider's start value of 7, since the handler
    // updates it only on a change.
    Text* caption = WidgetFactory::Label(row, "Caption", "Volume 7", t.bodySize, t.text);
    WidgetFactory::Prefer(caption->Owner(), 130, 36);
    engine::Slider* volume = WidgetFactory::Slider(row, "Volume", 0, 10, 7);
    // Whole steps keep the caption and the value in agreement: without them 6.6 would also read
    // "Volume 7".
    volume->SetWholeNumbers(true);
    WidgetFactory::Prefer(volume->Owner(), 360, 36);
    volume->OnValueChanged().Add(
        &g, "volume", [caption](float v) { caption->SetText(fmt::format("Volume {:.0f}", v)); });
    // The same slider doubles as an on/off switch from the middle up.
    auto* sw = volume->Owner()->AddComponent<ui::ToggleSlider>();
    // On is the right first text: the slider starts at 7, above the middle of its range from 0 to
    // 10. Later changes come from the two events below.
    Text* state = Note(card, "SwitchState", "Switch: on");
    sw->onTurnOn.Add(&g, "on", [state] { state->SetText("Switch: on"); });
    sw->onTurnOff.Add(&g, "off", [state] { state->SetText("Switch: off"); });
}

void Inputs(Gallery& g, GameObject* grid) {
    const Theme& t = Theme::Current();
    GameObject* card = Card(grid, "Inputs", "Text input");
    engine::InputField* name =
        WidgetFactory::InputField(card, "Name", "Hero name (letters, 12 max)");
    WidgetFactory::Prefer(name->Owner(), -1, 46);
    name->SetContentType(ContentType::Name);
    // The limit and the content type have to match the placeholder, which promises letters and 12
    // at most.
    name->SetCharacterLimit(12);
    Text* greeting = WidgetFactory::Label(card, "Greeting", "Hello, stranger", t.bodySize, t.text);
    WidgetFactory::Prefer(greeting->Owner(), -1, 26);
    // Runs on each change of the text, so the greeting follows the typing: "Bo" gives "Hello, Bo",
    // and emptying the field brings back "Hello, stranger".
    name->OnValueChanged().Add(&g, "greet", [greeting](const std::string& text) {
        greeting->SetText("Hello, " + (text.empty() ? std::string("stranger") : text));
    });
    GameObject* row = Row(card, "Secrets", 46);
    engine::InputField* password = WidgetFactory::InputField(row, "Password", "Password");
    password->SetContentType(ContentType::Password);
    WidgetFactory::Prefer(password->Owner(), 260, 46);
    engine::InputField* gold = WidgetFactory::InputField(row, "Gold", "Gold (digits)");
    gold->SetContentType(ContentType::IntegerNumber);
    // Seven characters keep the largest entry at 9999999, well within a 32-bit integer.
    gold->SetCharacterLimit(7);
    WidgetFactory::Prefer(gold->Owner(), 250, 46);
}

// The state parameter has no name because nothing on this card reports to the status line; it is
// there so the section functions share the same first two parameters.
void Images(Gallery&, GameObject* grid) {
    const Theme& t = Theme::Current();
    GameObject* card = Card(grid, "Images", "Icons and gauges");
    GameObject* icons = Row(card, "Icons", 56);
    const std::vector<std::pair<const char*, Color>> list = {
        {"★", t.accent},    {"⚔", t.danger},    {"♥", Color{0.86f, 0.33f, 0.52f, 1}},
        {"⚡", t.highlight}, {"⚙", t.secondary}, {"☗", t.success}};
    int i = 0;
    for (const auto& [glyph, colour] : list) {
        // The counter gives each icon a distinct object name, Icon0 to Icon5, in list order.
        Image* icon = WidgetFactory::Icon(icons, "Icon" + std::to_string(i++), glyph, colour);
        WidgetFactory::Prefer(icon->Owner(), 56, 56);
    }
    Image* cooldown = WidgetFactory::Icon(icons, "Cooldown", "⚑", t.panelRaised);
    WidgetFactory::Prefer(cooldown->Owner(), 56, 56);
    // A half-transparent black layer over the icon, inset by 4 on each side, which leaves 48 of
    // the 56 units. It is a child of the icon, so it moves and hides with it.
    Image* sweep = WidgetFactory::Panel(cooldown->Owner(), "Sweep", Color{0, 0, 0, 0.45f}, 0);
    RectOf(sweep->Owner())->Stretch(4, 4, 4, 4);
    sweep->SetType(Image::Type::Filled);
    sweep->SetFillMethod(Image::FillMethod::Radial360);
    // Filled radially, 0.35 darkens about a third of the circle, like a cooldown with 35% still to
    // run.
    sweep->SetFillAmount(0.35f);
    // The temporary vector lives until the loop ends, so the references into it stay valid.
    for (const auto& [name, fill, colour] : std::vector<std::tuple<const char*, float, Color>>{
             {"Hp", 0.72f, t.success}, {"Exp", 0.4f, t.accent}}) {
        GameObject* row = Row(card, name, 22);
        Text* label = WidgetFactory::Label(
            row, "Label", fmt::format("{} {:.0f}%", name, fill * 100), t.smallSize, t.mutedText);
        WidgetFactory::Prefer(label->Owner(), 80, 22);
        Image* bar = WidgetFactory::Bar(row, "Bar", fill, colour);
        // The preferred size goes to the parent of the returned image, not to the image itself,
        // whose extent shows the fill.
        WidgetFactory::Prefer(bar->Owner()->Parent(), 420, 14);
    }
}

void HeroList(Gallery& g, GameObject* grid) {
    const Theme& t = Theme::Current();
    GameObject* card = Card(grid, "Heroes", "Pick up to three heroes");
    ScrollRect* scroll = WidgetFactory::ScrollView(card, "List");
    WidgetFactory::Prefer(scroll->Owner(), -1, 250);
    GameObject* listObject = scroll->Owner();
    // The object is switched off while the list component is added and set up, so the list has its
    // container, row template and selection rules before it becomes active.
    listObject->SetActive(false);
    auto* list = listObject->AddComponent<GalleryHeroList>();
    list->container = scroll->Content()->Owner();
    list->itemTemplate = GalleryHeroRow();
    list->selectable = true;
    list->multipleSelection = true;
    // The limit is repeated as text in the card's heading, in the first note and in the refresh
    // handler; change them together.
    list->limitSelection = 3;
    listObject->SetActive(true);
    Text* picked = Note(card, "Picked", "Picked 0/3");
    // One handler serves both events: ui is the row that changed, and its Selected() tells a pick
    // from a drop. Picking Aria and then Cyra leaves "Picked 2/3" in the note and "Picked Cyra" in
    // the status.
    auto refresh = [list, picked, &g](ui::UIDataItem<>* ui) {
        // Reading the selected list rebuilds it, which keeps the limit check fresh.
        const auto& ids = list->GetSelectedIdList();
        picked->SetText(fmt::format("Picked {}/3", ids.size()));
        // The cast needs exactly the list's pointer type; with another type std::any_cast throws.
        // The record is then used without a null check, so each row needs its data before it can
        // be clicked.
        const auto hero = std::any_cast<GalleryHeroPtr>(ui->GetData());
        g.Say((ui->Selected() ? "Picked " : "Dropped ") + hero->name);
    };
    list->eventSelect.Add(&g, "refresh", refresh);
    list->eventDeselect.Add(&g, "refresh", refresh);
    // The id is the key under which a row is made and later counted as selected. It must not be
    // empty, as the view treats an empty id as no hero.
    const std::vector<GalleryHero> heroes = {
        {"aria", "Aria", "Knight", "⚔", t.danger},
        {"bram", "Bram", "Guardian", "☗", t.success},
        {"cyra", "Cyra", "Mage", "⚡", t.highlight},
        {"dax", "Dax", "Ranger", "➶", t.accent},
        {"elin", "Elin", "Healer", "♥", Color{0.86f, 0.33f, 0.52f, 1}},
        {"fenn", "Fenn", "Rogue", "☾", t.secondary},
        {"gale", "Gale", "Monk", "☯", t.border}};
    for (const GalleryHero& hero : heroes) {
        if (GalleryHeroView* view = list->SetListItem(hero.id)) {
            // Each row gets its own shared copy of the record, because this vector is gone when
            // the function returns.
            view->SetData(std::make_shared<const GalleryHero>(hero));
        }
    }
}

// Wires three buttons to two dialogs and a window that already exist. The dialogs are reused, so
// each click sets the texts and actions again before showing them.
void Dialogs(Gallery& g, GameObject* grid, ui::UIMessageDialog* message, ui::UIInputDialog* input,
             GameObject* window) {
    GameObject* card = Card(grid, "Dialogs", "Dialogs and windows");
    GameObject* row = Row(card, "Row", 50);
    engine::Button* ask = WidgetFactory::Button(row, "Message", "Message");
    WidgetFactory::Prefer(ask->Owner(), 150, 46);
    ask->OnClick().Add(&g, "message", [&g, message] {
        // A second click while the question is open must not replace its texts or actions.
        if (message->IsVisible()) return;
        message->SetTitle("Leave the stage?");
        message->SetContent("Your party keeps what it found so far.");
        message->actionYes = [&g] { g.Say("Answer: yes"); };
        message->actionNo = [&g] { g.Say("Answer: no"); };
        message->actionCancel = nullptr;  // cancel only closes the dialog
        message->Show();
    });
    engine::Button* name =
        WidgetFactory::Button(row, "AskName", "Ask name", ButtonStyle::Secondary);
    WidgetFactory::Prefer(name->Owner(), 150, 46);
    name->OnClick().Add(&g, "input", [&g, input] {
        if (input->IsVisible()) return;
        // The reset comes first so that nothing from an earlier question remains. The defaults are
        // those BuildGallery sets: 16 characters and the "Type a name..." hint.
        input->SetInputPropertiesToDefault();
        input->SetTitle("Profile name");
        input->SetContent("What should the heroes call you?");
        // The input is read when the player answers, not when the dialog opens. No actionNo is set
        // because this dialog has only Ok and Cancel.
        input->actionYes = [&g, input] { g.Say("Welcome, " + input->InputContent()); };
        input->actionCancel = nullptr;
        input->Show();
    });
    engine::Button* open =
        WidgetFactory::Button(row, "OpenWindow", "Window", ButtonStyle::Secondary);
    WidgetFactory::Prefer(open->Owner(), 150, 46);
    // The same button opens and closes the window, going by the window's own active flag.
    open->OnClick().Add(&g, "window", [window] { window->SetActive(!window->ActiveSelf()); });
    Note(card, "Hint", "The window can be dragged by its title bar.");
}

// Builds the one draggable window, hidden, and returns its object so the Dialogs card can show it.
// It is a child of the main canvas and therefore stays below the dialogs.
GameObject* DragWindow(Gallery& g) {
    const Theme& t = Theme::Current();
    Image* back = WidgetFactory::Panel(g.canvas, "Window", t.panel, t.radius);
    back->SetOutline(t.highlight, 2);
    back->SetShadowSize(12);
    GameObject* window = back->Owner();
    window->SetActive(false);
    // Anchor and pivot are both the bottom right corner, so the offset puts the window's own
    // corner 40 in from the right and 40 up.
    RectOf(window)->SetFixed({1, 0}, {-40, 40}, {340, 190});
    RectOf(window)->SetPivot({1, 0});
    window->AddComponent<CanvasGroup>();
    window->AddComponent<ui::UIDraggable>();
    Image* bar = WidgetFactory::Panel(window, "TitleBar", t.secondary, t.radius);
    RectOf(bar->Owner())->SetFixed({0.5f, 1}, {0, 0}, {340, 44});
    // The anchors now span the window's top edge, so a size delta of 0 makes the bar as wide as
    // the window, and 44 is its height.
    RectOf(bar->Owner())->SetAnchors({0, 1}, {1, 1});
    RectOf(bar->Owner())->SetSizeDelta({0, 44});
    bar->SetRaycastTarget(false);  // the window under it takes the drag
    Text* title =
        WidgetFactory::Label(bar->Owner(), "Title", "Notes  ·  drag me", t.bodySize, t.text);
    title->SetFontStyle(Text::Style::Bold);
    RectOf(title->Owner())->Stretch(16, 0, 16, 0);
    Text* body = WidgetFactory::Label(
        window, "Body", "Windows come to the front when clicked and stay on screen when let go.",
        t.bodySize, t.mutedText, TextAnchor::UpperLeft);
    // The margin of 56 clears the 44-unit title bar by 12 at the top and the Close button, which
    // ends at 12 + 40 = 52, at the bottom. That leaves 78 of the 190 units for text.
    RectOf(body->Owner())->Stretch(16, 56, 16, 56);
    engine::Button* close = WidgetFactory::Button(window, "Close", "Close", ButtonStyle::Secondary);
    RectOf(close->Owner())->SetFixed({1, 0}, {-14, 12}, {110, 40});
    // Closing only hides the window, so the Window button can bring the same object back.
    close->OnClick().Add(&g, "close", [window] { window->SetActive(false); });
    return window;
}

}  // namespace

void BuildGallery(World& world) {
    const Theme& t = Theme::Current();
    // The handlers below keep a reference to this; it lives as long as the scene's canvas.
    auto gallery = std::make_shared<Gallery>(Gallery{world});
    // This refers to the object on the heap, not to a local, so the captured &g stays valid after
    // this function returns.
    Gallery& g = *gallery;
    g.canvas = WidgetFactory::Canvas(world, "Canvas");
    // No background panel: every frame starts cleared to the theme's background colour.

    Image* header = WidgetFactory::Panel(g.canvas, "Header", t.panel, 0);
    RectTransform* headerRect = RectOf(header->Owner());
    // Anchored along the top edge with the pivot at its top: the header spans the full width and
    // hangs 76 units down.
    headerRect->SetAnchors({0, 1}, {1, 1});
    headerRect->SetPivot({0.5f, 1});
    headerRect->SetSizeDelta({0, 76});
    Text* title = WidgetFactory::Label(header->Owner(), "Title", "Vantorra", t.titleSize, t.accent);
    title->SetFontStyle(Text::Style::Bold);
    // The margins run left, bottom, right, top. Of the 76 units the title keeps 38 (76 - 30 - 8),
    // and the subtitle below it keeps 24 (76 - 6 - 46).
    RectOf(title->Owner())->Stretch(24, 30, 24, 8);
    Text* subtitle = WidgetFactory::Label(header->Owner(), "Subtitle", "Widget gallery",
                                          t.smallSize, t.mutedText);
    RectOf(subtitle->Owner())->Stretch(26, 6, 24, 46);
    g.status = WidgetFactory::Label(header->Owner(), "Status", "Ready", t.bodySize, t.highlight,
                                    TextAnchor::MiddleRight);
    RectOf(g.status->Owner())->Stretch(200, 0, 24, 0);

    ScrollRect* body = WidgetFactory::ScrollView(g.canvas, "Body");
    // The top margin of 84 is the header's 76 plus a gap of 8; change it along with the header's
    // height.
    RectOf(body->Owner())->Stretch(12, 8, 12, 84);
    // The scroll view's own image is made clear so that the cleared background shows between the
    // cards.
    body->Owner()->GetComponent<Image>()->SetColor(Color::Clear());
    GameObject* grid = body->Content()->Owner();
    // The content comes with a vertical layout. It has to be gone before the grid is added, or two
    // layout groups would arrange the same children, hence the immediate destroy.
    grid->GetWorld().DestroyImmediate(grid->GetComponent<VerticalLayoutGroup>());
    auto* cells = grid->AddComponent<GridLayoutGroup>();
    cells->SetCellSize({560, 0});  // rows as tall as their tallest card
    // Two columns need 2 x 560 + 16 = 1136 units plus the padding; on narrower content the cards
    // fall into a single column.
    cells->SetSpacing({16, 16});
    cells->SetPadding({6, 6, 6, 10});
    cells->SetControlChildWidth(true);
    cells->SetFitContent(true);

    // The window and both dialogs are made before the cards because the Dialogs card needs their
    // pointers for its handlers.
    GameObject* window = DragWindow(g);
    // Dialogs live on a canvas of their own, drawn (and hit) above everything of the main one,
    // windows brought to the front included.
    GameObject* overlay = WidgetFactory::Canvas(world, "Overlay");
    overlay->GetComponent<engine::Canvas>()->SetSortingOrder(10);
    ui::UIMessageDialog* message = BuildMessageDialog(overlay);
    ui::UIInputDialog* input = BuildInputDialog(overlay);
    input->defaultCharacterLimit = 16;
    input->defaultPlaceHolder = "Type a name...";

    // The order of these calls is the order of the cards in the grid.
    Buttons(g, grid);
    Toggles(g, grid);
    Inputs(g, grid);
    Sliders(g, grid);
    HeroList(g, grid);
    Images(g, grid);
    Dialogs(g, grid, message, input, window);
    // Keep the shared state with the scene: destroyed along with the canvas.
    struct Keeper : engine::Component {
        std::shared_ptr<Gallery> state;
    };
    // Once this function returns, the component holds the only owning pointer, so the state goes
    // when the canvas does. The dialogs on the overlay canvas use the same state through their
    // actions, so the two canvases must be taken down together.
    g.canvas->AddComponent<Keeper>()->state = gallery;
}

// Only the builder is registered here; the widgets are made when it is called, in the world passed
// to it.
void RegisterGalleryScene(World& world) {
    world.RegisterScene(kGalleryScene, [](World& w) { BuildGallery(w); });
}

}  // namespace vantorra::scenes
