// The formation screen: a toggle per formation of the game, the chosen formation's five slots
// and the heroes to place, with the line-up drawn above the slots.
#include "data/GameDatabase.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/Toggle.h"
#include "localisation/LanguageManager.h"
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "screens/ScreenTemplates.h"
#include "screens/UIFormationManager.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::Theme;
using ui::WidgetFactory;

namespace {
// One socket is built for each index from 0 to 4. The same index is the position the formation is
// asked about, while the label on the socket shows it plus one.
constexpr int kFormationSlots = 5;

// The slot's number marks an empty place; a hero's card in the slot takes its place. Where the
// formation gives the slot a row, the socket's frame takes the row's colour, and an empty slot
// names its row under the number.
class SlotNumber : public Component {
public:
    // Update switches the number, row label and band on and off. This component sits on the socket
    // that holds them, so hiding them never switches off the object that runs Update.
    Ref<GameObject> number;
    Ref<GameObject> container;
    Ref<Text> row;
    Ref<Image> socket;
    // A band across the top, over the hero's card, in the row's colour.
    Ref<Image> band;
    // Its formationName is read anew on each frame, so the slot follows the panel when the name is
    // set or changed after the slot was built.
    Ref<screens::UIFormation> formation;
    int position = 0;

protected:
    // Polls the container instead of being told of changes. The slot is empty unless some child
    // has a UIItem that is not empty; children without one are ignored, and a container with no
    // children counts as empty. SetActive is called only when the state differs.
    void Update() override {
        GameObject* label = number.Get();
        GameObject* slot = container.Get();
        if (label == nullptr || slot == nullptr) return;
        bool empty = true;
        for (GameObject* child : slot->Children()) {
            if (const auto* card = child->GetComponent<screens::UIItem>())
                empty = empty && card->IsEmpty();
        }
        if (label->ActiveSelf() != empty) label->SetActive(empty);
        DrawRow(empty);
    }

private:
    // Frame, band and label are updated independently, and a missing one is skipped. An empty
    // front slot gets a 3 wide accent frame, its band and the word "Front"; once a hero is placed
    // only the word goes. With no row the frame returns to 1.5 in the border colour and the other
    // two are hidden.
    void DrawRow(bool empty) {
        const data::BattleRow at = RowOfSlot();
        const Theme& t = Theme::Current();
        if (Image* frame = socket.Get()) {
            frame->SetOutline(at == data::BattleRow::Front  ? t.accent
                              : at == data::BattleRow::Back ? t.secondary
                                                            : t.border,
                              at == data::BattleRow::None ? 1.5f : 3.0f);
        }
        if (Image* top = band.Get()) {
            const bool banded = at != data::BattleRow::None;
            if (top->Owner()->ActiveSelf() != banded) top->Owner()->SetActive(banded);
            if (banded) top->SetColor(at == data::BattleRow::Front ? t.accent : t.mutedText);
        }
        Text* text = row.Get();
        if (text == nullptr) return;
        const bool shown = empty && at != data::BattleRow::None;
        if (text->Owner()->ActiveSelf() != shown) text->Owner()->SetActive(shown);
        if (!shown) return;
        const char* key =
            at == data::BattleRow::Front ? SceneTexts::ROW_FRONT : SceneTexts::ROW_BACK;
        // An empty answer from the language table falls back to the built-in English word, so the
        // label is never blank.
        const std::string local = app::LanguageManager::GetText(key);
        text->SetText(!local.empty() ? local : at == data::BattleRow::Front ? "Front" : "Back");
    }
    data::BattleRow RowOfSlot() const {
        const data::GameDatabase* db = data::GameDatabase::Current();
        const screens::UIFormation* panel = formation.Get();
        if (db == nullptr || panel == nullptr) return data::BattleRow::None;
        // Find answers a pointer to the stored pointer, so both levels are checked: the name may
        // be unknown, or its entry may be null. Either way the slot is drawn as one without a row.
        const data::Formation* const* found = db->Formations().Find(panel->formationName);
        return found != nullptr && *found != nullptr ? (*found)->RowOf(position)
                                                     : data::BattleRow::None;
    }
};

}  // namespace

// The size is captured by value because the returned prefab outlives this call. The theme is
// looked up inside the lambda, so each instance takes the colours current when it is built.
Prefab FormationSlotsPrefab(Vector2 slot) {
    return {"Formation", [slot](GameObject& root) {
                const Theme& t = Theme::Current();
                RectOf(&root);
                auto* panel = root.AddComponent<screens::UIFormation>();
                GameObject* row = WidgetFactory::Object(&root, "Slots");
                RectOf(row)->Stretch();
                auto* layout = WidgetFactory::Row(row, 12, 8);
                layout->SetChildAlignment(TextAnchor::MiddleCenter);
                for (int i = 0; i < kFormationSlots; ++i) {
                    Image* socket = WidgetFactory::Panel(row, "Slot" + std::to_string(i),
                                                         t.background, t.smallRadius);
                    socket->SetOutline(t.border, 1.5f);
                    WidgetFactory::Prefer(socket->Owner(), slot.x, slot.y);
                    Text* number = WidgetFactory::Label(socket->Owner(), "Number",
                                                        std::to_string(i + 1), t.titleSize,
                                                        t.border, TextAnchor::MiddleCenter);
                    RectOf(number->Owner())->Stretch();
                    // The label is stretched over the whole socket, so it must not catch the taps
                    // meant for the slot.
                    number->SetRaycastTarget(false);
                    GameObject* container = WidgetFactory::Object(socket->Owner(), "Item");
                    RectOf(container)->Stretch();
                    // The order matters: entry i of uiContainers belongs to the socket whose
                    // marker gets position i below.
                    panel->uiContainers.emplace_back(container);
                    // From here to the end of the loop body `row` is this label and hides the
                    // outer `row`, the object the sockets are laid out in.
                    Text* row = WidgetFactory::Label(socket->Owner(), "Row", "", t.smallSize,
                                                     t.mutedText, TextAnchor::MiddleCenter);
                    // A strip along the bottom edge, 6 to 28 above it and 4 in from each side: 112
                    // by 22 in a slot 120 wide.
                    RectOf(row->Owner())->SetAnchors({0, 0}, {1, 0});
                    RectOf(row->Owner())->SetPivot({0.5f, 0});
                    RectOf(row->Owner())->SetOffsetMin({4, 6});
                    RectOf(row->Owner())->SetOffsetMax({-4, 28});
                    row->SetRaycastTarget(false);
                    // Label and band start hidden; the marker's Update shows them once it finds a
                    // row for the position.
                    row->Owner()->SetActive(false);
                    Image* band =
                        WidgetFactory::Panel(socket->Owner(), "RowBand", t.accent, t.smallRadius);
                    RectOf(band->Owner())->SetAnchors({0, 1}, {1, 1});
                    RectOf(band->Owner())->SetPivot({0.5f, 1});
                    RectOf(band->Owner())->SetOffsetMin({0, -6});
                    RectOf(band->Owner())->SetOffsetMax({0, 0});
                    band->SetRaycastTarget(false);
                    band->Owner()->SetActive(false);
                    auto* marker = socket->Owner()->AddComponent<SlotNumber>();
                    marker->number = number->Owner();
                    marker->container = container;
                    marker->row = row;
                    marker->socket = socket;
                    marker->band = band;
                    marker->formation = panel;
                    marker->position = i;
                }
                Image* guide = WidgetFactory::Panel(&root, "Guide", Color::Clear(), t.radius);
                guide->SetOutline(t.highlight, 3);
                guide->SetRaycastTarget(false);
                // Negative margins push the outline 4 beyond the panel on each side, so it frames
                // the slots without covering their edges.
                RectOf(guide->Owner())->Stretch(-4, -4, -4, -4);
                panel->guideObject = guide->Owner();
            }};
}

namespace {
// The toggle fills the root, and icon and title lie over it without catching taps. Of the 170
// width the title keeps 44 free at both ends, ending at 126, and the icon takes 130 to 164.
Prefab FormationToggle() {
    return {"Toggle", [](GameObject& root) {
                const Theme& t = Theme::Current();
                RectOf(&root)->SetSizeDelta({170, 46});
                WidgetFactory::Prefer(&root, 170, 46);
                Toggle* toggle = WidgetFactory::Toggle(&root, "Toggle", "");
                RectOf(toggle->Owner())->Stretch();
                auto* view = root.AddComponent<screens::UIFormationToggle>();
                Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                RectOf(icon->Owner())->SetFixed({1, 0.5f}, {-6, 0}, {34, 34});
                icon->SetRaycastTarget(false);
                Text* title = WidgetFactory::Label(&root, "Title", "", t.bodySize, t.text);
                RectOf(title->Owner())->Stretch(44, 0, 44, 0);
                title->SetRaycastTarget(false);
                view->textTitle = title;
                view->imageIcon = icon;
            }};
}
}  // namespace

void BuildFormationPanel(ManageContext& context) {
    const Theme& t = Theme::Current();
    auto* screen = BodyPanel<screens::UIFormationManager>(context, "Formation");
    GameObject* root = screen->Owner();
    context.formation = screen;
    context.formationManager = screen;

    // The screen is stacked by fixed distances from the top: toggles to 52, the line-up card from
    // 58 to 262, the heroes from 268 down. Changing one height means moving what lies below it.
    GameObject* toggles = WidgetFactory::Object(root, "Toggles");
    RectTransform* togglesRect = RectOf(toggles);
    togglesRect->SetAnchors({0, 1}, {1, 1});
    togglesRect->SetOffsetMin({0, -52});
    togglesRect->SetOffsetMax({0, 0});
    WidgetFactory::Row(toggles, 10, 2)->SetChildAlignment(TextAnchor::MiddleCenter);
    screen->togglerContainer = toggles;

    GameObject* panels = Card(root, "Panels");
    RectTransform* panelsRect = RectOf(panels);
    panelsRect->SetAnchors({0, 1}, {1, 1});
    panelsRect->SetOffsetMin({0, -262});
    panelsRect->SetOffsetMax({0, -58});
    GameObject* slots = WidgetFactory::Object(panels, "Formations");
    // The bottom 28 are left to the hint. Of the card's 204 height 168 remain, enough for slots
    // 150 high.
    RectOf(slots)->Stretch(8, 28, 8, 8);
    screen->formationContainer = slots;
    Text* hint = TextLabel(panels, "Hint", SceneTexts::FORMATION_HINT,
                           "Pick a hero, then tap a slot. Tap a filled slot to take the hero out.",
                           t.smallSize, t.mutedText, TextAnchor::MiddleCenter);
    RectTransform* hintRect = RectOf(hint->Owner());
    hintRect->SetAnchors({0, 0}, {1, 0});
    hintRect->SetOffsetMin({10, 4});
    hintRect->SetOffsetMax({-10, 28});
    screen->uiFormationTemplate = FormationSlotsPrefab({120, 150});
    screen->uiFormationTogglerTemplate = FormationToggle();
    screen->uiFormationSlotTemplate = screens::ItemCard();

    GameObject* owned = Card(root, "Characters");
    RectOf(owned)->Stretch(0, 0, 0, 268);
    CardHeading(owned, SceneTexts::OWNED_HEROES, "Your heroes");
    Text* power = WidgetFactory::Label(owned, "TeamPower", "", t.bodySize, t.accent,
                                       TextAnchor::MiddleRight);
    RectOf(power->Owner())->SetAnchors({0, 1}, {1, 1});
    RectOf(power->Owner())->SetOffsetMin({0, -42});
    RectOf(power->Owner())->SetOffsetMax({-Theme::space.xl, -8});
    owned->AddComponent<TeamPowerLabel>()->text = power;
    // ItemGrid fills this in with the scrolling object, which is what gets placed; the list it
    // returns goes to the screen. The top margin of 44 keeps the grid below the power label, which
    // ends at 42.
    GameObject* scroll = nullptr;
    screen->uiCharacterList = ItemGrid(owned, "Grid", scroll);
    RectOf(scroll)->Stretch(8, 8, 8, 44);
    FinishPanel(screen);
}

}  // namespace vantorra::scenes
