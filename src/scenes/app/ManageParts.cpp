// The manage scene's shared pieces: placement by orientation, tab navigation and common widgets.
#include "scenes/app/ManageParts.h"

#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/RectMask.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/ViewportCulling.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "player/ItemPower.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "screens/ScreenDrawing.h"
#include "screens/ScreenTemplates.h"
#include "screens/UIPlayer.h"
#include "scenes/app/SceneWidgets.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::Theme;
using ui::WidgetFactory;

// Supplies what the manage panels share: rect placement per orientation, the moves through the
// screen history, and factories for cards, grids and rows. OrientationLayout stores two placements
// per object and, when the canvas flips between portrait and landscape, applies the matching one
// and then tells its listeners. ManageContext turns a tab press or an opened screen into steps on
// the history, which holds home as its empty state. The factories return prefabs whose build
// function runs for each root it is given; the variants wrap a base build function and then alter
// the widgets it made, finding them by name.
void Placement::ApplyTo(GameObject* object) const {
    if (object == nullptr) return;
    RectTransform* rect = RectOf(object);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
}

// Gets or creates, so every caller with the same canvas registers on the same component.
OrientationLayout* OrientationLayout::Of(GameObject* canvas) {
    if (auto* layout = canvas->GetComponent<OrientationLayout>()) return layout;
    return canvas->AddComponent<OrientationLayout>();
}

// Before the first Refresh the pair is only stored, as the orientation is not known yet; after it,
// a late object is placed at once instead of waiting for the next turn.
void OrientationLayout::Place(GameObject* object, Placement portrait, Placement landscape) {
    entries_.push_back({object, portrait, landscape});
    if (applied_) (portrait_ ? portrait : landscape).ApplyTo(object);
}

// A listener added after the first Refresh is called straight away with the current orientation,
// so it never has to set up its own starting state.
void OrientationLayout::OnChange(std::function<void(bool portrait)> listener) {
    if (applied_) listener(portrait_);
    listeners_.push_back(std::move(listener));
}

void OrientationLayout::Refresh() {
    const Vector2 size = RectOf(Owner())->Size();
    // Strictly taller than wide: 720 x 1280 is portrait, while a square 800 x 800 counts as
    // landscape. Update must use the same test, or it would refresh every frame.
    portrait_ = size.x < size.y;
    applied_ = true;
    for (const Entry& entry : entries_) {
        (portrait_ ? entry.portrait : entry.landscape).ApplyTo(entry.object.Get());
    }
    // Listeners run after all rects are placed, so they see the new frame. They must not call
    // Place or OnChange here, since growing a vector breaks the loop that walks it.
    for (const auto& listener : listeners_) listener(portrait_);
}

// The window may be resized (or a phone turned) at any frame.
void OrientationLayout::Update() {
    const Vector2 size = RectOf(Owner())->Size();
    // Only a flip triggers work. Going from 1280 x 720 to 1600 x 900 stays landscape, and the
    // anchors alone stretch the rects.
    if (!applied_ || (size.x < size.y) != portrait_) Refresh();
}

// Uses only history and home, so the tab buttons can call it on a context with just those two set.
void ManageContext::OpenTab(ui::UIBase* panel) const {
    if (history == nullptr) return;
    const auto& shown = history->ShownUis();
    // A tab that already stands alone on the stack stays as it is. With Stages and Preparation
    // stacked, pressing Stages goes on: both are closed, then Stages is opened afresh.
    if (shown.size() == 1 && shown.back().Get() == panel) return;
    while (!history->ShownUis().empty()) history->Back();
    // Home is the history's default entry, shown when the stack is empty, so unwinding was enough;
    // pushing it would stack home on itself.
    if (panel != nullptr && panel != home) history->Next(panel);
}

// Stacks the panel on what is shown, so Back returns to the caller. Only the top entry is
// compared: a panel lying deeper is pushed again.
void ManageContext::Open(ui::UIBase* panel) const {
    if (history == nullptr || panel == nullptr) return;
    const auto& shown = history->ShownUis();
    if (!shown.empty() && shown.back().Get() == panel) {
        panel->Show();  // already on top: redraw for the new item
        return;
    }
    history->Next(panel);
}

// The group comes on before its parts, and Hide goes the other way round. A part that has been
// destroyed gives a null Ref and is skipped.
void PanelGroup::Show() {
    ui::UIBase::Show();
    for (const auto& part : parts) {
        if (ui::UIBase* panel = part.Get()) panel->Show();
    }
}

void PanelGroup::Hide() {
    for (const auto& part : parts) {
        if (ui::UIBase* panel = part.Get()) panel->Hide();
    }
    ui::UIBase::Hide();
}

// Adds up the five positions of the selected formation. An empty position, or a record whose hero
// is not in the item map, adds nothing: heroes of 300 and 312 beside three empty slots give 612.
// Without a current player the sum is 0.
int TeamPowerLabel::TeamPower() {
    const auto current = player::Player::CurrentPlayer();
    if (!current) return 0;
    int power = 0;
    for (int position = 0; position < 5; ++position) {
        std::shared_ptr<player::PlayerFormation> record;
        if (!player::PlayerFormation::TryGetData(current->SelectedFormation(), position, record) ||
            !record)
            continue;
        if (const auto hero = player::PlayerItem::DataMap().Find(record->ItemId()))
            power += player::ItemPower(*hero);
    }
    return power;
}

// Recomputed on every update, so the label follows a changed line-up, a levelled hero or a new
// language without anyone having to notify it.
void TeamPowerLabel::Update() {
    Text* label = text.Get();
    if (label == nullptr) return;
    label->SetText(app::LanguageManager::GetText(app::GameText::TITLE_TEAM_POWER) + " " +
                   screens::N0(TeamPower()));
}

void FinishPanel(ui::UIBase* panel) {
    if (panel != nullptr) panel->Owner()->SetActive(true);
}

GameObject* Card(GameObject* parent, const std::string& name) {
    const Theme& t = Theme::Current();
    Image* back = WidgetFactory::Panel(parent, name, t.panel, t.radius);
    back->SetOutline(t.border, 1.5f);
    return back->Owner();
}

Text* CardHeading(GameObject* card, const char* key, const char* text) {
    const Theme& t = Theme::Current();
    Text* heading = TextLabel(card, "Heading", key, text, t.headingSize, t.highlight);
    heading->SetFontStyle(Text::Style::Bold);
    RectTransform* rect = RectOf(heading->Owner());
    // Pinned to the card's top edge and as wide as the card less the side insets, so the heading
    // keeps its height whatever the card's size.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    constexpr float kSide = Theme::space.xl, kTop = Theme::space.s;
    rect->SetOffsetMin({kSide, -(kTop + Theme::size.headingHeight)});
    rect->SetOffsetMax({-kSide, -kTop});
    return heading;
}

// Builds three nested objects: the scroll view with its background, an inset viewport that clips,
// and the grid. The caller places `scroll` and fills the returned grid.
GameObject* ScrollGrid(GameObject* parent, const std::string& name, Vector2 cell,
                       GameObject*& scroll) {
    const Theme& t = Theme::Current();
    Image* back = WidgetFactory::Panel(parent, name, t.background, t.smallRadius);
    scroll = back->Owner();
    auto* view = scroll->AddComponent<ScrollRect>();
    view->SetHorizontal(false);
    GameObject* viewport = WidgetFactory::Object(scroll, "Viewport");
    constexpr float kInset = Theme::space.xs;
    RectOf(viewport)->Stretch(kInset, kInset, kInset, kInset);
    viewport->AddComponent<RectMask>();
    // The grid is the content itself: it grows downwards from the top as cards are added.
    GameObject* grid = WidgetFactory::Object(viewport, "Content");
    RectTransform* rect = RectOf(grid);
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    // No width beyond the anchors, so the grid is as wide as the viewport; its height comes from
    // the fit to content set below.
    rect->SetSizeDelta({0, 0});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize(cell);
    layout->SetSpacing({Theme::space.m, Theme::space.m});
    layout->SetPadding(Theme::space.s);
    layout->SetFitContent(true);
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    // A player may own thousands of heroes: only the rows in sight are switched on.
    grid->AddComponent<ViewportCulling>();
    view->SetViewport(RectOf(viewport));
    view->SetContent(rect);
    return grid;
}

// A small item view for the rewards and foes of a stage: the icon and the level.
Prefab MiniItemCard() {
    return {"MiniItem", [](GameObject& root) {
                // The theme is read inside the build function, so each card takes the theme
                // current when it is built, not when the prefab was made.
                const Theme& t = Theme::Current();
                constexpr Vector2 kSize = Theme::size.miniCard;
                RectOf(&root)->SetSizeDelta(kSize);
                WidgetFactory::Prefer(&root, kSize.x, kSize.y);
                auto* back = root.AddComponent<Image>();
                back->SetColor(t.panelRaised);
                back->SetCornerRadius(t.smallRadius);
                auto* view = root.AddComponent<screens::UIItem>();
                Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                RectOf(icon->Owner())->SetFixed({0.5f, 1}, {0, -6}, {60, 60});
                // The icon lets taps through to the card beneath it.
                icon->SetRaycastTarget(false);
                Text* stat = WidgetFactory::Label(&root, "Stat", "", t.tinySize, t.mutedText,
                                                  TextAnchor::MiddleCenter);
                RectOf(stat->Owner())->SetFixed({0.5f, 0}, {0, 4}, {74, 22});
                view->imageIcon = icon;
                view->textDisplayStats = stat;
                view->notShowInTeamStatus = true;
                view->notShowEquippedStatus = true;
            }};
}

Prefab NamedMiniItemCard() {
    Prefab card = MiniItemCard();
    // A copy of the base build function, taken before the member is replaced, so the new one can
    // run it first.
    auto build = card.build;
    card.build = [build](GameObject& root) {
        build(root);
        auto* view = root.GetComponent<screens::UIItem>();
        GameObject* stat = root.Find("Stat");
        if (view == nullptr || stat == nullptr) return;
        stat->SetName("Title");
        auto* title = stat->GetComponent<Text>();
        title->SetEllipsis(true);
        view->textTitle = title;
        // The label now belongs to the title. Left in both fields, it would be written by the name
        // and by the stat alike.
        view->textDisplayStats = nullptr;
    };
    return card;
}

screens::UIItemList* ItemGrid(GameObject* parent, const std::string& name, GameObject*& scroll,
                              bool mini) {
    GameObject* grid =
        ScrollGrid(parent, name, mini ? Theme::size.miniCard : Theme::size.card, scroll);
    // The list component sits on the scroll object, while its cards go into the grid. Cell size
    // and template both follow `mini` and have to change together.
    auto* list = scroll->AddComponent<screens::UIItemList>();
    list->itemTemplate = mini ? MiniItemCard() : screens::ItemCard();
    list->container = grid;
    return list;
}

Prefab PlayerRowWith(std::vector<std::string> actions, bool selectable) {
    Prefab row = screens::PlayerRow();
    auto build = row.build;
    // Actions and the flag are captured by value, because the prefab is used after this call has
    // returned.
    row.build = [build, actions, selectable](GameObject& root) {
        build(root);
        if (selectable) {
            const Theme& t = Theme::Current();
            auto* view = root.GetComponent<screens::UIPlayer>();
            auto* button = root.AddComponent<engine::Button>();
            button->SetTargetGraphic(root.GetComponent<Image>());
            button->OnClick().Add(view, "OnClick", [view] { view->OnClick(); });
            Image* ring = WidgetFactory::Panel(&root, "Selected", Color::Clear(), t.smallRadius);
            ring->SetOutline(t.highlight, 3);
            // The ring covers the whole row, so it must not catch the taps meant for the row and
            // its action buttons.
            ring->SetRaycastTarget(false);
            RectOf(ring->Owner())->Stretch();
            view->selectedObject = ring->Owner();
        }
        auto* view = root.GetComponent<screens::UIPlayer>();
        // Listed from right to left, and this order decides the layout, not the order in
        // `actions`. A name that is not listed here has no effect.
        const std::pair<const char*, Ref<engine::Button> screens::UIPlayer::*> kinds[] = {
            {"Delete", &screens::UIPlayer::buttonFriendDelete},
            {"Decline", &screens::UIPlayer::buttonFriendDecline},
            {"Accept", &screens::UIPlayer::buttonFriendAccept},
            {"Request", &screens::UIPlayer::buttonFriendRequest},
        };
        // From the right edge to the left side of the last kept action.
        float taken = 0;
        // The kept actions move to the right edge; the others leave the view, which would
        // otherwise show them again.
        for (const auto& [name, member] : kinds) {
            GameObject* button = root.Find(name);
            if (button == nullptr) continue;
            bool keep = false;
            for (const auto& action : actions) keep = keep || action == name;
            if (!keep) {
                view->*member = nullptr;
                button->SetActive(false);
                continue;
            }
            // The symbols are in the regular face only.
            if (GameObject* label = button->Find("Label"))
                label->GetComponent<Text>()->SetFontStyle(Text::Style::Normal);
            // A request once sent shows a word there ("Requested", "Angefragt"), not a symbol.
            const float width = std::string_view(name) == "Request" ? 128.0f : 68.0f;
            // With Accept and Decline kept, Decline sits 14 from the right edge and `taken`
            // becomes 76; Accept then sits at 90 and `taken` becomes 152.
            RectOf(button)->SetFixed({1, 0.5f}, {-14.0f - taken, 0}, {width, 40});
            taken += width + 8;
        }
        // The name above, the main hero's line (hero, level, power) under it, with room for a
        // second line: in a narrow column, or in a longer language, the line wraps.
        constexpr float kRowHeight = 84;
        // The texts end clear of the last button: in that example its left side is 14 + 76 + 68 =
        // 158 from the edge and the texts stop at 172. With no action kept they stop at 20.
        const float right = 20.0f + taken;
        if (GameObject* name = root.Find("Name")) RectOf(name)->Stretch(16, 50, right, 6);
        if (GameObject* hero = root.Find("Hero")) {
            RectOf(hero)->Stretch(16, 6, right, 36);
            auto* line = hero->GetComponent<Text>();
            line->SetAlignment(TextAnchor::UpperLeft);
            // A third line (a long title beside two answer buttons) ends in dots.
            line->SetEllipsis(true);
        }
        RectOf(&root)->SetSizeDelta({0, kRowHeight});
        WidgetFactory::Prefer(&root, -1, kRowHeight);
    };
    return row;
}

}  // namespace vantorra::scenes
