// The manage scene's shell: the header, the tab bar (a rail on the left of a landscape window, a
// bar along the bottom of a portrait phone), the title strip with the back button, and the body
// the panels fill. Navigation goes through one UIHistoryManager: a tab starts again from home,
// the screens a panel opens stack on it, and Back walks down the stack.
#include <map>

#include "app/GameInstance.h"
#include "localisation/LanguageManager.h"
#include "data/GameDatabase.h"
#include "engine/World.h"
#include "engine/widgets/LayoutGroup.h"
#include "scenes/app/GameScenes.h"
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/GameSounds.h"
#include "scenes/app/SceneWidgets.h"
#include "scenes/battle/BattleScene.h"
#include "screens/UIFormationManager.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::Theme;
using ui::WidgetFactory;

namespace {
// The shell's frame, in canvas units.
struct ManageLayout {
    float bannerHeight = 50;  // the ad banner's strip along the bottom edge
    float railWidth = 112;    // the tab rail of a landscape window
    float barHeight = 96;     // the tab bar of a portrait phone
    float titleHeight = 52;
    // The header is taller on a portrait phone, where its values take two rows.
    float portraitHeader = 150, landscapeHeader = 96;
    float bodyMargin = Theme::space.m;
    struct {
        Vector2 size{130, 40}, position{12, 0};
        float labelLeft = 30, labelRight = Theme::space.m;
        Vector2 arrow{24, 30}, arrowPosition{10, 0};
        float titleSide = 150;  // the screen's name clear of the back button
    } back;
    struct {
        Vector2 size{96, 80};
        float glyphSize = 30;
        float glyphBottom = 24, glyphTop = 2, labelBottom = 3, labelTop = 44;
        Vector2 spacing{2, 2};
        int portraitColumns = 8;
        Vector2 portraitCell{86, 88}, landscapeCell{100, 66};
    } tab;
};
constexpr ManageLayout kLayout;
constexpr float kBannerHeight = kLayout.bannerHeight;
constexpr float kRailWidth = kLayout.railWidth;
constexpr float kBarHeight = kLayout.barHeight;
constexpr float kTitleHeight = kLayout.titleHeight;

struct Tab {
    const char* name;
    const char* glyph;
    const char* key;
    const char* text;
    ui::UIBase* ManageContext::*panel;
};
constexpr Tab kTabs[] = {
    {"Home", "\u2302", SceneTexts::NAV_HOME, "Home", &ManageContext::home},
    {"Heroes", "\u265E", SceneTexts::NAV_HEROES, "Heroes", &ManageContext::heroes},
    {"Equipment", "\u2692", SceneTexts::NAV_EQUIPMENT, "Gear", &ManageContext::equipment},
    {"Formation", "\u2691", SceneTexts::NAV_FORMATION, "Team", &ManageContext::formation},
    {"Shop", "\u2726", SceneTexts::NAV_SHOP, "Shop", &ManageContext::shop},
    {"Stages", "\u2694", SceneTexts::NAV_STAGES, "Stages", &ManageContext::stages},
    {"Friends", "\u263A", SceneTexts::NAV_FRIENDS, "Friends", &ManageContext::friends},
    {"Quests", "\u2605", SceneTexts::NAV_QUESTS, "Quests", &ManageContext::quests},
};

// Marks the tab whose panel is at the bottom of the history and names the screen on top.
class NavigationState : public Component {
public:
    Ref<ui::UIHistoryManager> history;
    std::vector<std::pair<Ref<ui::UIBase>, Ref<Image>>> tabs;
    Ref<ui::UIBase> home;
    Ref<Image> homeTab;
    std::map<const ui::UIBase*, std::pair<const char*, const char*>> titles;
    Ref<Text> title;

protected:
    void Update() override {
        ui::UIHistoryManager* manager = history.Get();
        if (manager == nullptr) return;
        const auto& shown = manager->ShownUis();
        const ui::UIBase* root = shown.empty() ? home.Get() : shown.front().Get();
        const ui::UIBase* top = shown.empty() ? home.Get() : shown.back().Get();
        const Theme& t = Theme::Current();
        for (auto& [panel, back] : tabs) {
            if (Image* image = back.Get())
                image->SetColor(panel.Get() == root ? t.panelRaised : Color::Clear());
        }
        if (Text* label = title.Get()) {
            auto found = titles.find(top);
            label->SetText(found == titles.end() ? std::string()
                                                 : app::LanguageManager::GetText(found->second.first));
        }
    }
};

GameObject* TabButton(GameObject* nav, const Tab& tab, Image*& back) {
    const Theme& t = Theme::Current();
    back = WidgetFactory::Panel(nav, tab.name, Color::Clear(), t.smallRadius);
    GameObject* object = back->Owner();
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(back);
    const auto& l = kLayout.tab;
    WidgetFactory::Prefer(object, l.size.x, l.size.y);
    Text* glyph = WidgetFactory::Label(object, "Glyph", tab.glyph, l.glyphSize, t.accent,
                                       TextAnchor::MiddleCenter);
    RectOf(glyph->Owner())->Stretch(0, l.glyphBottom, 0, l.glyphTop);
    glyph->SetRaycastTarget(false);
    Text* label =
        TextLabel(object, "Label", tab.key, tab.text, t.smallSize, t.text, TextAnchor::MiddleCenter);
    RectOf(label->Owner())->Stretch(0, l.labelBottom, 0, l.labelTop);
    label->SetRaycastTarget(false);
    return object;
}
}  // namespace

void BuildManageScene(World& world) {
    const Theme& t = Theme::Current();
    // The heroes' models drawn in the detail panel are the battle's own.
    if (const data::GameDatabase* database = data::GameDatabase::Current())
        RegisterBattleTemplates(world, *database);

    GameObject* canvas = WidgetFactory::Canvas(world, "Canvas");
    canvas->SetActive(false);
    ManageContext context;
    context.canvas = canvas;
    context.layout = OrientationLayout::Of(canvas);
    Image* backdrop = WidgetFactory::Panel(canvas, "Backdrop", t.background, 0);
    RectOf(backdrop->Owner())->Stretch();

    // The body first, so the header, the bars and the dialogs draw over it.
    context.body = WidgetFactory::Object(canvas, "Body");
    constexpr float kMargin = kLayout.bodyMargin;
    constexpr float kPortraitTop = kLayout.portraitHeader + kTitleHeight;
    constexpr float kLandscapeTop = kLayout.landscapeHeader + kTitleHeight;
    context.layout->Place(context.body,
                          {{0, 0},
                           {1, 1},
                           {kMargin, kBannerHeight + kBarHeight + kMargin},
                           {-kMargin, -kPortraitTop}},
                          {{0, 0},
                           {1, 1},
                           {kRailWidth + kMargin, kBannerHeight + kMargin},
                           {-kMargin, -kLandscapeTop}});

    // The title strip: the back button and the name of the screen on top.
    Image* strip = WidgetFactory::Panel(canvas, "TitleBar", Color::Clear(), 0);
    context.layout->Place(
        strip->Owner(), {{0, 1}, {1, 1}, {0, -kPortraitTop}, {0, -kLayout.portraitHeader}},
        {{0, 1}, {1, 1}, {kRailWidth, -kLandscapeTop}, {0, -kLayout.landscapeHeader}});
    engine::Button* back =
        TextButton(strip->Owner(), "Back", SceneTexts::BACK, "Back", ui::ButtonStyle::Secondary);
    const auto& backLayout = kLayout.back;
    RectOf(back->Owner())->SetFixed({0, 0.5f}, backLayout.position, backLayout.size);
    if (GameObject* label = back->Owner()->Find("Label"))
        RectOf(label)->Stretch(backLayout.labelLeft, 0, backLayout.labelRight, 0);
    Text* arrow = WidgetFactory::Label(back->Owner(), "Arrow", "\u25C0", t.bodySize, t.text,
                                       TextAnchor::MiddleCenter);
    RectOf(arrow->Owner())->SetFixed({0, 0.5f}, backLayout.arrowPosition, backLayout.arrow);
    arrow->SetRaycastTarget(false);
    Text* title = WidgetFactory::Label(strip->Owner(), "Title", "", t.subtitleSize, t.text,
                                       TextAnchor::MiddleCenter);
    title->SetFontStyle(Text::Style::Bold);
    RectOf(title->Owner())->Stretch(backLayout.titleSide, 0, backLayout.titleSide, 0);

    auto* history = canvas->AddComponent<ui::UIHistoryManager>();
    context.history = history;

    BuildHomePanel(context);
    BuildFormationPanel(context);  // before the items: their markers read the chosen formation
    BuildItemPanels(context);
    BuildShopPanel(context);
    BuildStagePanels(context);
    BuildFriendsPanel(context);
    BuildQuestPanel(context);

    // The tab bar.
    Image* navBack = WidgetFactory::Panel(canvas, "Nav", t.panel, 0);
    navBack->SetOutline(t.border, 1);
    GameObject* nav = navBack->Owner();
    context.layout->Place(
        nav, {{0, 0}, {1, 0}, {0, kBannerHeight}, {0, kBannerHeight + kBarHeight}},
        {{0, 0}, {0, 1}, {0, kBannerHeight}, {kRailWidth, -kLayout.landscapeHeader}});
    auto* state = canvas->AddComponent<NavigationState>();
    state->history = history;
    state->home = context.home;
    state->title = title;
    for (const Tab& tab : kTabs) {
        Image* tabBack = nullptr;
        GameObject* button = TabButton(nav, tab, tabBack);
        ui::UIBase* panel = context.*tab.panel;
        state->tabs.emplace_back(panel, tabBack);
        state->titles[panel] = {tab.key, tab.text};
        button->GetComponent<engine::Button>()->OnClick().Add(
            button, "OpenTab", [history = Ref<ui::UIHistoryManager>(history), panel, home = context.home] {
                ManageContext open;
                open.history = history.Get();
                open.home = home;
                open.OpenTab(panel);
            });
        button->GetComponent<engine::Button>()->OnClick().Add(button, "PlayTap", [] { PlayTap(); });
    }
    // A row of cells along the bottom bar, a column of them down the rail.
    auto* cells = nav->AddComponent<GridLayoutGroup>();
    cells->SetChildAlignment(TextAnchor::MiddleCenter);
    cells->SetSpacing(kLayout.tab.spacing);
    context.layout->OnChange([cells = Ref<GridLayoutGroup>(cells)](bool portrait) {
        GridLayoutGroup* grid = cells.Get();
        if (grid == nullptr) return;
        const auto& l = kLayout.tab;
        grid->SetColumnCount(portrait ? l.portraitColumns : 1);
        grid->SetCellSize(portrait ? l.portraitCell : l.landscapeCell);
        grid->SetPadding(portrait ? Padding{4, 4, 4, 4} : Padding{6, 6, 10, 10});
    });

    BuildHeader(context);
    BuildSettingsPanel(context);

    // Home's two shortcuts open their tabs, and its line-up follows the formation screen.
    auto bindShortcut = [&context](const char* path, ui::UIBase* panel) {
        GameObject* object = context.home->Owner()->Find(path);
        if (object == nullptr) return;
        ManageContext open;
        open.history = context.history;
        open.home = context.home;
        object->GetComponent<engine::Button>()->OnClick().Add(
            object, "OpenTab", [open, target = Ref<ui::UIBase>(panel)] { open.OpenTab(target.Get()); });
    };
    bindShortcut("Actions/Battle", context.stages);
    bindShortcut("Actions/Summon", context.shop);
    if (context.formationManager != nullptr) {
        context.formationManager->characterFormation =
            context.home->Owner()->GetComponentInChildren<screens::UIFormationDisplay>(true);
    }

    history->defaultEntry = context.home;
    history->hiddingObjectsWhenStayAtDefaultEntry.emplace_back(back->Owner());
    back->OnClick().Add(history, "Back", [history = Ref<ui::UIHistoryManager>(history)] {
        if (ui::UIHistoryManager* manager = history.Get()) manager->Back();
    });
    for (const auto& [panel, key] : context.titles) state->titles[panel] = {key, ""};

    context.layout->Refresh();
    canvas->SetActive(true);
}

}  // namespace vantorra::scenes
