// The stages: the chapters (the part of a stage number before the dash) as tabs, each with its
// stages, locked ones greyed with a lock; and the preparation screen with the stage's rewards
// and foes, the current team, a helper to bring and the start button that enters the battle.
#include <algorithm>
#include <iterator>
#include <map>

#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/Stage.h"
#include "engine/widgets/LayoutGroup.h"
#include "player/PlayerClearStage.h"
#include "scenes/app/GameSounds.h"
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "screens/ScreenTemplates.h"
#include "screens/UIStage.h"
#include "screens/UIStarChest.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using screens::UIStage;
using ui::Theme;
using ui::WidgetFactory;

namespace {
// The code builds two panels: chapters as tabs with a grid of stage and star chest cards each, and
// one preparation screen shared by all the stage cards. BuildStagePanels makes the preparation
// screen first, because each card keeps a pointer to it, then groups the database's stages into
// chapters and makes a tab and a grid for each. A tab's tap goes to StageChapters::Select, which
// shows one grid; a stage's tap fills the preparation screen with that stage and opens it.
// Positions come from kLayout, while two small components keep the tab rows and the foes' elements
// up to date.
constexpr float kGap = Theme::space.s;  // between the cards of a panel

// A box hung from the parent's top-left corner: x, y below the top edge, width w, height h; a w
// of 0 or below stretches to -w from the right edge.
struct TopLeftBox {
    // Numbers count down and right from the corner, so a negative w is an inset: {78, 12, -10, 28}
    // runs from 78 to 10 short of the right edge, and from 12 to 40 below the top.
    float x, y, w, h;
};

// Where everything on these panels sits, in canvas units. The cards' placements are
// {portrait, landscape}.
struct StagePanelsLayout {
    // The glyph is 22 wide and the amount starts at 24, so the two never touch; widen one and the
    // other has to move.
    struct {
        Vector2 glyph{22, 24};
        float amountLeft = 24;
    } stamina;
    struct {
        Vector2 cell{250, 124}, spacing{12, 12};
        float inset = 10;  // the grid inside the stages card
        TopLeftBox icon{12, 12, 56, 56}, number{78, 12, -10, 28}, title{78, 42, -10, 26};
        TopLeftBox cost{14, 84, 120, 26};
        // The lock's mark and word sit in the bottom row, right of the cost, clear of the name.
        Vector2 lockGlyphPosition{-128, 12}, lockTextPosition{-12, 12};
        Vector2 lockGlyph{30, 30}, lockText{100, 30};
        // Starts 6 units after the cost's box, which ends at 14 + 120 = 134, and shares its row.
        TopLeftBox stars{140, 84, -10, 26};
        Vector2 cleared{84, 24}, clearedPosition{-10, -12};
        // A star chest takes a cell after its chapter's stages: the stars in the number's
        // place, its name in the title's, the reward where a stage's cost sits, the button right.
        TopLeftBox reward{14, 84, 120, 26}, open{140, 78, -10, 38};
    } stage;
    struct {
        // The tabs wrap into rows when they do not fit the width (a portrait phone), and the
        // stages card starts under the last row.
        float height = 54, gap = 10, rowGap = 8;
        Vector2 tab{170, 48};
        // The right margin is larger than the left one to keep a long title out from under the
        // lock mark at the tab's right end.
        float labelLeft = 8, labelRight = 30;
        float lockX = -8;
        Vector2 lock{24, 24};
        float stagesGap = 6;  // between the last row of tabs and the stages card
    } chapters;
    struct {
        // On a tall screen the stage card takes half the height: its star goals sit under the
        // foes.
        Placement stage[2] = {{{0, 0.49f}, {1, 1}, {0, kGap}, {0, 0}},
                              {{0, 0}, {0.48f, 1}, {0, 0}, {-kGap, 0}}};
        // The cards' shares meet at common edges: 0.49 and 0.29 up the screen in portrait, 0.48
        // across and 0.6 up in landscape. Change one and its neighbour must change with it. Each
        // side then draws back by kGap, so two neighbours stand 2 * kGap apart.
        Placement team[2] = {{{0, 0.29f}, {1, 0.49f}, {0, kGap}, {0, -kGap}},
                             {{0.48f, 0.6f}, {1, 1}, {kGap, kGap}, {0, 0}}};
        Placement helpers[2] = {{{0, 0}, {1, 0.29f}, {0, 0}, {0, -kGap}},
                                {{0.48f, 0}, {1, 0.6f}, {kGap, 0}, {0, -kGap}}};
        TopLeftBox icon{14, 14, 64, 64}, number{90, 12, 80, 30}, title{170, 12, -14, 30};
        // The experience titles have room for a longer word than English's ("Player EXP" is
        // eight characters in Japanese).
        TopLeftBox description{90, 46, -14, 40}, cost{14, 92, 70, 26};
        // One row of four boxes, each starting where the last leaves off: 90 + 140 = 230, then 232
        // to 292, then 300 to 440, then 442 to the right inset.
        TopLeftBox playerExpTitle{90, 92, 140, 26}, playerExp{232, 92, 60, 26};
        TopLeftBox heroExpTitle{300, 92, 140, 26}, heroExp{442, 92, -14, 26};
        // Under the hero experience it explains, in the row the rewards' heading starts.
        TopLeftBox heroExpShared{300, 118, -14, 22};
        // From here down the boxes stack by hand: the heading ends at 124 + 22 = 146 where the
        // rewards begin, they end at 246, and the foes' heading follows at 250. A taller row
        // pushes everything under it.
        TopLeftBox rewardsHeading{14, 124, 200, 22}, rewards{14, 146, -14, 100};
        TopLeftBox foesHeading{14, 250, 200, 22}, foes{14, 272, -14, 100};
        // The star goals and the first-clear reward, a line each, under the foes.
        TopLeftBox goals{14, 378, -14, 92};
        // Beside the foes' heading, in the row it leaves free.
        TopLeftBox foeElements{220, 250, -14, 22};
        Vector2 slot{100, 134};
        float teamInset = 6, teamTop = 40;
        // listBottom leaves room for the start button, whose top is at 10 + 52 = 62, so the list
        // ends 8 units above it.
        float listSide = 8, listBottom = 70, listTop = 44;
        Vector2 start{200, 52}, startPosition{-12, 10};
        float startReasonSize = 18;
    } preparation;
};
constexpr StagePanelsLayout kLayout;

// Portrait comes first in the pair, landscape second. Taking a reference to an array of exactly
// two keeps a single placement or a bare pointer from compiling.
void PlaceBoth(ManageContext& context, GameObject* object, const Placement (&placement)[2]) {
    context.layout->Place(object, placement[0], placement[1]);
}

// One group of stages sharing a ChapterId. It lives only while the panels are built; what the tabs
// need later is copied into StageChapters::Entry.
struct Chapter {
    std::string name;
    // The first chapterTitle its stages give, or "" for "Chapter <name>".
    std::string title;
    // Borrowed from the database, in its iteration order. The order matters, since the front one
    // decides whether the whole chapter is open.
    std::vector<const data::Stage*> stages;
};

// The elements of a stage's foes, beside the foes' heading: "Elements: Fire, Wood". Empty for a
// stage whose foes have none.
class FoeElements : public Component {
public:
    // Both references may be unset or gone; Update does nothing until both resolve, so they can be
    // assigned in any order after the component is added.
    Ref<UIStage> stage;
    Ref<Text> text;

protected:
    // Watches the stage view instead of being told of changes. The text is rebuilt only when the
    // stage pointer or the language differs from the last drawing, so the usual update costs two
    // comparisons and a language lookup.
    void Update() override {
        Text* label = text.Get();
        const UIStage* view = stage.Get();
        if (label == nullptr || view == nullptr) return;
        const data::Stage* shown = view->data;
        const std::string language = app::LanguageManager::CurrentLanguageKey();
        if (shown == drawn_ && language == language_) return;
        drawn_ = shown;
        language_ = language;
        label->SetText(Line(shown));
    }

private:
    // Collects each element once, in the order first met, waves before random foes. Waves of Fire,
    // Wood and Fire with a random Wood and Water give "Elements: Fire, Wood, Water" when the
    // titles match the ids. No stage, no database or no elements gives an empty line.
    static std::string Line(const data::Stage* stage) {
        const data::GameDatabase* db = data::GameDatabase::Current();
        if (stage == nullptr || db == nullptr) return "";
        std::vector<std::string> ids;
        auto add = [&](const std::vector<data::StageFoe>& foes) {
            for (const data::StageFoe& foe : foes) {
                // A foe entry may lack a character, and a character an element; neither adds a
                // name.
                if (foe.character == nullptr || foe.character->element.empty()) continue;
                // A linear search over a short list keeps the order of first appearance, which a
                // sorted set would lose.
                if (std::find(ids.begin(), ids.end(), foe.character->element) == ids.end())
                    ids.push_back(foe.character->element);
            }
        };
        for (const data::StageWave& wave : stage->waves) add(wave.foes);
        for (const data::StageRandomFoe& group : stage->randomFoes) add(group.foes);
        if (ids.empty()) return "";
        std::string names;
        // The inner parentheses matter: without them the title would belong to the ", " branch
        // alone, the first name would be dropped and names would stay empty.
        for (const std::string& id : ids) names += (names.empty() ? "" : ", ") + db->elements.Title(id);
        // The translation is a format with {0} for the joined names; an empty one falls back to
        // the English wording.
        const std::string format = app::LanguageManager::GetText(SceneTexts::FOE_ELEMENTS);
        return app::CompositeFormat(format.empty() ? "Elements: {0}" : format, {names});
    }
    // Compared with the current stage and never dereferenced.
    const data::Stage* drawn_ = nullptr;
    std::string language_;
};

// Groups the stages by chapter in the order the chapters are first met, which becomes the order of
// the tabs. Without a database the result is empty and no tabs are made.
std::vector<Chapter> Chapters() {
    std::vector<Chapter> chapters;
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (database == nullptr) return chapters;
    for (const auto& [id, base] : database->Stages()) {
        // Entries that are null or of another stage type give null here and are left out.
        const auto* stage = dynamic_cast<const data::Stage*>(base);
        if (stage == nullptr) continue;
        const std::string name = stage->ChapterId();
        auto found = std::find_if(chapters.begin(), chapters.end(),
                                  [&](const Chapter& c) { return c.name == name; });
        // push_back can move the vector's storage and leave found dangling, so it is taken again
        // from the new end.
        if (found == chapters.end()) {
            chapters.push_back({name, {}, {}});
            found = std::prev(chapters.end());
        }
        // The first non-empty title wins: stages giving "", "Woods" and "Caves" make the chapter
        // "Woods".
        if (found->title.empty()) found->title = stage->chapterTitle;
        found->stages.push_back(stage);
    }
    return chapters;
}

// The row is both the layout group and the list's container, so items added to it line up by
// themselves. The item template is a default that a caller may replace before the list is filled,
// as Preparation does for the rewards.
screens::UIItemList* MiniRow(GameObject* parent, const std::string& name) {
    GameObject* row = WidgetFactory::Object(parent, name);
    WidgetFactory::Row(row, Theme::space.s, Theme::space.xxs)
        ->SetChildAlignment(TextAnchor::MiddleLeft);
    auto* list = row->AddComponent<screens::UIItemList>();
    list->itemTemplate = MiniItemCard();
    list->container = row;
    return list;
}

// Makes an empty label for text a view fills in later; fixed, translated wording goes through
// TextLabel instead.
Text* Line(GameObject* parent, const std::string& name, float size, Color color,
           TextAnchor alignment = TextAnchor::MiddleLeft) {
    return WidgetFactory::Label(parent, name, "", size, color, alignment);
}

// Turns a box measured downwards into the canvas's upward y, hence the minus signs. The sign of w
// picks the branch: above 0 the size is fixed, otherwise the box follows the parent's width.
void At(GameObject* object, TopLeftBox box) {
    const auto [x, y, w, h] = box;
    RectTransform* rect = RectOf(object);
    if (w > 0) {
        rect->SetAnchors({0, 1}, {0, 1});
        // With the pivot in the same corner as the anchor, the position is that of the box's own
        // top-left corner, and the size grows right and down from it.
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({x, -y});
        rect->SetSizeDelta({w, h});
    } else {
        rect->SetAnchors({0, 1}, {1, 1});
        // The lower offset is the bottom edge: y 12 and h 28 give -40 here and -12 for the top. A
        // w of -10 passes straight through as the right inset.
        rect->SetOffsetMin({x, -(y + h)});
        rect->SetOffsetMax({w, -y});
    }
}

// Shared by the stage cards and the preparation screen. The returned view has no place of its own
// yet: the caller puts its owner where it belongs with At.
screens::UIStamina* StaminaCost(GameObject* parent) {
    const Theme& t = Theme::Current();
    GameObject* cost = WidgetFactory::Object(parent, "Stamina");
    Text* glyph = WidgetFactory::Label(cost, "Glyph", "\u26A1", t.bodySize, t.danger);
    RectOf(glyph->Owner())->SetFixed({0, 0.5f}, {0, 0}, kLayout.stamina.glyph);
    Text* amount = Line(cost, "Amount", t.bodySize, t.text);
    // Stretch takes left, bottom, right and top insets, so the amount fills the box except for the
    // strip the glyph stands in.
    RectOf(amount->Owner())->Stretch(kLayout.stamina.amountLeft, 0, 0, 0);
    auto* view = cost->AddComponent<screens::UIStamina>();
    view->textAmount = amount;
    return view;
}

// The list of chapters and, for the chosen one, its stages.
class StageChapters : public ui::UIBase {
public:
    // What one tab controls. The references are looked up and checked at each use, so an entry
    // whose widgets are gone is passed over.
    struct Entry {
        std::string name;
        Ref<GameObject> tab;
        Ref<GameObject> lock;
        Ref<GameObject> stages;
        // The chapter's first stage, borrowed from the database; null, for a chapter without
        // stages, counts as locked.
        const data::BaseStage* first = nullptr;
    };
    // Filled once by BuildStagePanels, in tab order. The tabs' click handlers hold indexes into
    // it, so entries must not be reordered or removed afterwards.
    std::vector<Entry> chapters;

    void Show() override {
        ui::UIBase::Show();
        // The newest open chapter, where the player carries on.
        size_t open = 0;
        // The last unlocked entry wins: open, open, locked selects index 1. With none open the
        // first tab is chosen, and an empty list makes Select do nothing.
        for (size_t i = 0; i < chapters.size(); ++i) {
            if (Unlocked(chapters[i])) open = i;
        }
        Select(open);
    }

    // Redraws every tab, not just the old and the new one, and asks again which chapters are open,
    // so a chapter unlocked since the last call loses its lock here. A locked chapter can still be
    // selected. An index past the end would hide all the grids.
    void Select(size_t index) {
        const Theme& t = Theme::Current();
        for (size_t i = 0; i < chapters.size(); ++i) {
            Entry& entry = chapters[i];
            if (GameObject* stages = entry.stages.Get()) stages->SetActive(i == index);
            if (GameObject* tab = entry.tab.Get()) {
                // Every tab object has to carry an Image, as the lookup is not checked;
                // BuildStagePanels makes the tabs with WidgetFactory::Panel, which gives one.
                tab->GetComponent<Image>()->SetColor(i == index ? t.accent : t.panelRaised);
            }
            if (GameObject* lock = entry.lock.Get()) lock->SetActive(!Unlocked(entry));
        }
    }

    // A chapter is open as soon as its first stage is, whatever the state of the rest.
    static bool Unlocked(const Entry& entry) {
        return entry.first != nullptr && player::PlayerClearStage::IsUnlock(*entry.first);
    }
};

// Lays the chapter tabs out in as few rows as the width allows, the same number of tabs in each
// row as far as it goes (3 and 3 rather than 4 and 2), and hangs the stages card under them.
class ChapterTabRows : public Component {
public:
    Ref<GridLayoutGroup> grid;
    Ref<RectTransform> stages;
    float gap = 0;

protected:
    // Runs at each update, so a turned or resized screen is followed. Six tabs where four fit: (6
    // + 3) / 4 = 2 rows, then (6 + 1) / 2 = 3 columns. With no tabs both counts are held at 1, so
    // the second division is sound; the first needs Columns() to be at least 1.
    void Update() override {
        GridLayoutGroup* tabs = grid.Get();
        RectTransform* card = stages.Get();
        if (tabs == nullptr || card == nullptr) return;
        const int count = static_cast<int>(tabs->Owner()->Children().size());
        // Drops the count fixed by the previous update before asking how many fit; otherwise
        // Columns() would answer with that old count and the rows could not spread out again.
        tabs->SetColumnCount(0);
        const int fit = tabs->Columns();
        const int rows = std::max(1, (count + fit - 1) / fit);
        tabs->SetColumnCount(std::max(1, (count + rows - 1) / rows));
        // The card's top edge is hung below the tabs' real height plus the gap; the negative y
        // points down from the parent's top, and the right inset is kept.
        card->SetOffsetMax({card->OffsetMax().x, -(tabs->ContentSize(1) + gap)});
    }
};

// Builds the widgets, hands them to a UIStage on the same object and lets that view fill them from
// the stage. The preparation pointer is the one shared screen, which a tap loads with this card's
// stage.
GameObject* StageCard(GameObject* grid, const data::Stage* stage,
                      screens::UIStagePreparation* preparation, const ManageContext& context) {
    const Theme& t = Theme::Current();
    const auto& l = kLayout.stage;
    Image* back = WidgetFactory::Panel(grid, stage->Id(), t.panelRaised, t.radius);
    back->SetOutline(t.border, 1.5f);
    GameObject* card = back->Owner();
    auto* button = card->AddComponent<engine::Button>();
    button->SetTargetGraphic(back);
    auto* view = card->AddComponent<UIStage>();
    Image* icon = WidgetFactory::Icon(card, "Icon", "", t.secondary);
    At(icon->Owner(), l.icon);
    icon->SetRaycastTarget(false);
    Text* number = Line(card, "Number", t.headingSize, t.highlight);
    number->SetFontStyle(Text::Style::Bold);
    At(number->Owner(), l.number);
    Text* title = Line(card, "Title", t.bodySize, t.text);
    At(title->Owner(), l.title);
    screens::UIStamina* cost = StaminaCost(card);
    At(cost->Owner(), l.cost);
    Image* lock = WidgetFactory::Panel(card, "Lock", ui::Hex("#0b0f1aeb"), t.radius);
    RectOf(lock->Owner())->Stretch();
    // The cover stretches over the whole card, so it must not catch the taps itself; whether they
    // count is left to the button under it.
    lock->SetRaycastTarget(false);
    Text* lockGlyph = WidgetFactory::Label(lock->Owner(), "Glyph", "\u2716", t.headingSize,
                                           t.mutedText, TextAnchor::MiddleCenter);
    RectOf(lockGlyph->Owner())->SetFixed({1, 0}, l.lockGlyphPosition, l.lockGlyph);
    // With anchor and pivot both in the bottom-right corner, positions are those of the corner:
    // the word spans 112 to 12 units from the right edge and the mark ends at 128, 16 units clear
    // of it.
    RectOf(lockGlyph->Owner())->SetPivot({1, 0});
    Text* lockText = TextLabel(lock->Owner(), "Label", SceneTexts::LOCKED, "Locked", t.bodySize,
                               t.mutedText, TextAnchor::MiddleRight);
    RectOf(lockText->Owner())->SetFixed({1, 0}, l.lockTextPosition, l.lockText);
    RectOf(lockText->Owner())->SetPivot({1, 0});
    // A won stage: its best rating as stars and a cleared mark in the corner.
    Text* stars = Line(card, "Stars", t.bodySize, t.highlight);
    stars->SetAlignment(TextAnchor::MiddleRight);
    At(stars->Owner(), l.stars);
    Text* cleared = TextLabel(card, "Cleared", SceneTexts::CLEARED, "Cleared", t.tinySize,
                              t.accent, TextAnchor::MiddleRight);
    RectOf(cleared->Owner())->SetFixed({1, 1}, l.clearedPosition, l.cleared);
    RectOf(cleared->Owner())->SetPivot({1, 1});
    cleared->SetRaycastTarget(false);
    view->textStars = stars;
    view->clearedObject = cleared->Owner();
    view->textTitle = title;
    view->textStageNumber = number;
    view->imageIcon = icon;
    view->uiRequireStamina = cost;
    view->interactableButtonsWhenUnlocked.emplace_back(button);
    view->inactiveObjectsWhenUnlocked.emplace_back(lock->Owner());
    view->uiStagePreparation = preparation;
    // Comes after the view has all its texts, its icon and the lock's lists, so that whatever it
    // draws has somewhere to go.
    view->SetData(stage);
    // The click comes long after the build, so the handler carries a small context of its own by
    // value, with just the history and the home, instead of a reference to the builder's.
    ManageContext open;
    open.history = context.history;
    open.home = context.home;
    button->OnClick().Add(view, "Prepare", [open, self = Ref<UIStage>(view)] {
        UIStage* stageView = self.Get();
        if (stageView == nullptr) return;
        // The shared screen gets this stage before it opens, or it would come up with the stage
        // tapped before.
        stageView->SetStagePreparationData();
        if (auto* panel = stageView->uiStagePreparation.Get()) open.Open(panel);
    });
    button->OnClick().Add(button, "PlayTap", [] { PlayTap(); });
    return card;
}

// Reuses the stage card's boxes so that a chest fits the same grid cell. The view keeps the
// chest's id, not the chest, and the click handler reaches the view through a checked reference.
GameObject* StarChestCard(GameObject* grid, const data::StarChest& chest) {
    const Theme& t = Theme::Current();
    const auto& l = kLayout.stage;
    Image* back = WidgetFactory::Panel(grid, "StarChest" + chest.id, t.panelRaised, t.radius);
    back->SetOutline(t.highlight, 1.5f);
    GameObject* card = back->Owner();
    auto* view = card->AddComponent<screens::UIStarChest>();
    view->chestId = chest.id;
    Image* icon = WidgetFactory::Icon(card, "Icon", "\u2605", t.highlight);
    At(icon->Owner(), l.icon);
    Text* stars = Line(card, "Stars", t.headingSize, t.highlight);
    stars->SetFontStyle(Text::Style::Bold);
    At(stars->Owner(), l.number);
    Text* title =
        TextLabel(card, "Title", app::GameText::STAR_CHEST, "Star chest", t.bodySize, t.text);
    At(title->Owner(), l.title);
    Text* reward = Line(card, "Reward", t.smallSize, t.text);
    At(reward->Owner(), l.reward);
    engine::Button* open = TextButton(card, "Open", app::GameText::STAR_CHEST_OPEN, "Open");
    At(open->Owner(), l.open);
    Text* opened = TextLabel(card, "Opened", app::GameText::STAR_CHEST_OPENED, "Opened", t.bodySize,
                             t.accent, TextAnchor::MiddleRight);
    // The same box as the button, so the two would overlap if both were visible; the view is given
    // both.
    At(opened->Owner(), l.open);
    view->textStars = stars;
    view->textReward = reward;
    view->buttonOpen = open;
    view->textOpened = opened;
    open->OnClick().Add(view, "Open", [self = Ref<screens::UIStarChest>(view)] {
        if (auto* chestView = self.Get()) chestView->OnClickOpen();
    });
    open->OnClick().Add(open, "PlayTap", [] { PlayTap(); });
    // Called once everything is wired, for the first drawing.
    view->Draw();
    return card;
}

// Builds the one preparation screen with its three cards and hands the parts to
// UIStagePreparation. No stage is set here; the screen stays without one until a stage card's tap
// supplies it.
screens::UIStagePreparation* Preparation(ManageContext& context) {
    const Theme& t = Theme::Current();
    const auto& l = kLayout.preparation;
    auto* screen = BodyPanel<screens::UIStagePreparation>(context, "Preparation");
    context.titles[screen] = SceneTexts::STAGE_PREPARATION;
    GameObject* root = screen->Owner();

    // The stage.
    GameObject* stageCard = Card(root, "Stage");
    PlaceBoth(context, stageCard, l.stage);
    auto* stage = stageCard->AddComponent<UIStage>();
    Image* icon = WidgetFactory::Icon(stageCard, "Icon", "", t.secondary);
    At(icon->Owner(), l.icon);
    Text* number = Line(stageCard, "Number", t.headingSize, t.highlight);
    number->SetFontStyle(Text::Style::Bold);
    At(number->Owner(), l.number);
    Text* title = Line(stageCard, "Title", t.headingSize, t.text);
    title->SetFontStyle(Text::Style::Bold);
    At(title->Owner(), l.title);
    Text* description = Line(stageCard, "Description", t.smallSize, t.mutedText,
                             TextAnchor::UpperLeft);
    description->SetWrap(true);
    At(description->Owner(), l.description);
    screens::UIStamina* cost = StaminaCost(stageCard);
    At(cost->Owner(), l.cost);
    Text* playerExpTitle = TextLabel(stageCard, "PlayerExpTitle", SceneTexts::PLAYER_EXP,
                                     "Player EXP", t.smallSize, t.mutedText);
    At(playerExpTitle->Owner(), l.playerExpTitle);
    Text* playerExp = Line(stageCard, "PlayerExp", t.bodySize, t.text);
    At(playerExp->Owner(), l.playerExp);
    Text* heroExpTitle = TextLabel(stageCard, "HeroExpTitle", SceneTexts::HERO_EXP, "Hero EXP",
                                   t.smallSize, t.mutedText);
    At(heroExpTitle->Owner(), l.heroExpTitle);
    Text* heroExp = Line(stageCard, "HeroExp", t.bodySize, t.text);
    At(heroExp->Owner(), l.heroExp);
    // The win screen shows each hero's part, which is smaller: say that this is the team's.
    Text* shared = TextLabel(stageCard, "HeroExpShared", SceneTexts::HERO_EXP_SHARED,
                             "shared by the team", t.smallSize, t.mutedText);
    At(shared->Owner(), l.heroExpShared);
    Text* rewardsHeading = TextLabel(stageCard, "RewardsHeading", SceneTexts::REWARDS, "Rewards",
                                     t.smallSize, t.mutedText);
    At(rewardsHeading->Owner(), l.rewardsHeading);
    screens::UIItemList* rewards = MiniRow(stageCard, "Rewards");
    // A reward says what it is: its name where a foe shows its level.
    rewards->itemTemplate = NamedMiniItemCard();
    At(rewards->Owner(), l.rewards);
    Text* foesHeading =
        TextLabel(stageCard, "FoesHeading", SceneTexts::FOES, "Foes", t.smallSize, t.mutedText);
    At(foesHeading->Owner(), l.foesHeading);
    screens::UIItemList* foes = MiniRow(stageCard, "Foes");
    At(foes->Owner(), l.foes);
    Text* foeElements = Line(stageCard, "FoeElements", t.smallSize, t.mutedText);
    At(foeElements->Owner(), l.foeElements);
    auto* elements = foeElements->Owner()->AddComponent<FoeElements>();
    elements->text = foeElements;
    stage->textTitle = title;
    stage->textDescription = description;
    stage->textStageNumber = number;
    stage->imageIcon = icon;
    stage->uiRequireStamina = cost;
    Text* goals = Line(stageCard, "StarGoals", t.smallSize, t.text, TextAnchor::UpperLeft);
    goals->SetWrap(true);
    At(goals->Owner(), l.goals);
    stage->textStarGoals = goals;
    stage->textRewardPlayerExp = playerExp;
    stage->textRewardCharacterExp = heroExp;
    stage->uiRewardsItemList = rewards;
    stage->uiEnemyItemList = foes;
    // Until this is set, the FoeElements component returns from Update without touching its label.
    elements->stage = stage;
    screen->uiStage = stage;

    // The team.
    GameObject* teamCard = Card(root, "Team");
    PlaceBoth(context, teamCard, l.team);
    CardHeading(teamCard, SceneTexts::YOUR_TEAM, "Your team");
    GameObject* formation = FormationSlotsPrefab(l.slot).Instantiate(teamCard);
    // The larger top inset leaves 40 units for the card's heading.
    RectOf(formation)->Stretch(l.teamInset, l.teamInset, l.teamInset, l.teamTop);
    auto* team = formation->GetComponent<screens::UIFormation>();
    // The team is only shown here (it is changed on the formation screen): no placing guide.
    if (GameObject* guide = team->guideObject.Get()) guide->SetActive(false);
    // Hidden first, then forgotten: without the reference the formation view has no handle left to
    // show the guide again.
    team->guideObject = nullptr;
    screen->uiCurrentFormation = team;
    screen->uiFormationSlotTemplate = screens::ItemCard();

    // The helpers, and the start.
    GameObject* helperCard = Card(root, "Helpers");
    PlaceBoth(context, helperCard, l.helpers);
    CardHeading(helperCard, SceneTexts::HELPERS, "Bring a helper");
    ScrollRect* scroll = WidgetFactory::ScrollView(helperCard, "List");
    scroll->SetHorizontal(false);
    RectOf(scroll->Owner())->Stretch(l.listSide, l.listBottom, l.listSide, l.listTop);
    // The scroll view's inner object, where the list has to put its rows for them to scroll and be
    // clipped.
    GameObject* content = scroll->Owner()->Find("Viewport/Content");
    auto* helpers = scroll->Owner()->AddComponent<screens::UIHelperList>();
    helpers->itemTemplate = PlayerRowWith({}, true);
    helpers->container = content;
    helpers->selectable = true;
    // At most one helper can be chosen at a time.
    helpers->multipleSelection = false;
    screen->uiHelperList = helpers;
    engine::Button* start = TextButton(helperCard, "Start", SceneTexts::START, "Start");
    RectOf(start->Owner())->SetFixed({1, 0}, l.startPosition, l.start);
    RectOf(start->Owner())->SetPivot({1, 0});
    screen->buttonStart = start;
    // Why the start is disabled (an empty team), beside it.
    engine::Text* blocked = WidgetFactory::Label(helperCard, "StartBlocked", "", l.startReasonSize,
                                                 t.danger, TextAnchor::MiddleRight);
    RectOf(blocked->Owner())->SetAnchors({0, 0}, {1, 0});
    // The label fills what the button leaves of the bottom row: from 8 units off the left edge to
    // -12 - 200 - 8 = -220 from the right, and from 10 to 62 units up, the button's own height.
    RectOf(blocked->Owner())->SetOffsetMin({l.listSide, l.startPosition.y});
    RectOf(blocked->Owner())->SetOffsetMax(
        {l.startPosition.x - l.start.x - l.listSide, l.startPosition.y + l.start.y});
    screen->textStartBlocked = blocked;
    start->OnClick().Add(screen, "Start", [self = Ref<screens::UIStagePreparation>(screen)] {
        if (auto* preparation = self.Get()) preparation->OnClickStartStage();
    });
    return screen;
}
}  // namespace

// Expects a context with its layout ready, and leaves both panels in it. The order counts: the
// preparation screen before the cards that point to it, each chapter's widgets before its entry,
// and FinishPanel last for both.
void BuildStagePanels(ManageContext& context) {
    const Theme& t = Theme::Current();
    const auto& l = kLayout.chapters;
    screens::UIStagePreparation* preparation = Preparation(context);
    context.preparation = preparation;

    auto* panel = BodyPanel<StageChapters>(context, "Stages");
    context.stages = panel;
    GameObject* root = panel->Owner();
    GameObject* tabs = WidgetFactory::Object(root, "Chapters");
    RectTransform* tabsRect = RectOf(tabs);
    tabsRect->SetAnchors({0, 1}, {1, 1});
    tabsRect->SetPivot({0.5f, 1});
    tabsRect->SetOffsetMin({0, -l.height});
    tabsRect->SetOffsetMax({0, 0});
    auto* tabGrid = tabs->AddComponent<GridLayoutGroup>();
    tabGrid->SetCellSize(l.tab);
    tabGrid->SetSpacing({l.gap, l.rowGap});
    tabGrid->SetPadding(Theme::space.xxs);
    tabGrid->SetChildAlignment(TextAnchor::UpperCenter);
    // Lets the tabs' object grow with its rows, so the height set above is only a start.
    tabGrid->SetFitContent(true);
    GameObject* stagesCard = Card(root, "Stages");
    // A starting place for a single row, 54 + 6 = 60 units down; ChapterTabRows moves the top edge
    // from its first update on.
    RectOf(stagesCard)->Stretch(0, 0, 0, l.height + l.stagesGap);
    auto* rows = tabs->AddComponent<ChapterTabRows>();
    rows->grid = tabGrid;
    rows->stages = RectOf(stagesCard);
    rows->gap = l.stagesGap;

    // Read once for all the tabs, in the language current at build time; the labels get finished
    // strings.
    const std::string chapterWord = app::LanguageManager::GetText(SceneTexts::CHAPTER);
    for (const Chapter& chapter : Chapters()) {
        // The position this chapter's entry will take when it is pushed at the end of the loop.
        // That holds only while every pass pushes exactly one entry.
        const size_t index = panel->chapters.size();
        Image* tabBack = WidgetFactory::Panel(tabs, chapter.name, t.panelRaised, t.smallRadius);
        WidgetFactory::Prefer(tabBack->Owner(), l.tab.x, l.tab.y);
        auto* tabButton = tabBack->Owner()->AddComponent<engine::Button>();
        tabButton->SetTargetGraphic(tabBack);
        // The language's "CHAPTER_<id>_TITLE" first, then the authored title, then "Chapter 2".
        const std::string title = app::LocalisedText(
            "CHAPTER", chapter.name, "TITLE",
            chapter.title.empty() ? chapterWord + " " + chapter.name : chapter.title);
        Text* label = WidgetFactory::Label(tabBack->Owner(), "Label", title, t.bodySize, t.text,
                                           TextAnchor::MiddleCenter);
        RectOf(label->Owner())->Stretch(l.labelLeft, 0, l.labelRight, 0);
        label->SetRaycastTarget(false);
        Text* lock = WidgetFactory::Label(tabBack->Owner(), "Lock", "\u2716", t.bodySize,
                                          t.mutedText, TextAnchor::MiddleCenter);
        RectOf(lock->Owner())->SetFixed({1, 0.5f}, {l.lockX, 0}, l.lock);
        lock->SetRaycastTarget(false);
        // Captures the index and not the entry, since later pushes may move the vector's storage.
        tabButton->OnClick().Add(panel, "Select" + chapter.name,
                                 [self = Ref<StageChapters>(panel), index] {
                                     if (StageChapters* p = self.Get()) p->Select(index);
                                 });
        tabButton->OnClick().Add(tabButton, "PlayTap", [] { PlayTap(); });

        // Every chapter's grid fills the same card, one on top of the other; Select keeps a single
        // one active.
        GameObject* grid = WidgetFactory::Object(stagesCard, "Chapter" + chapter.name);
        const auto& cell = kLayout.stage;
        RectOf(grid)->Stretch(cell.inset, cell.inset, cell.inset, cell.inset);
        auto* cells = grid->AddComponent<GridLayoutGroup>();
        cells->SetCellSize(cell.cell);
        cells->SetSpacing(cell.spacing);
        cells->SetChildAlignment(TextAnchor::UpperCenter);
        for (const data::Stage* stage : chapter.stages) StageCard(grid, stage, preparation, context);
        // Added after the stages, so the chests come last in the grid. One whose chapter matches
        // no tab gets no card.
        if (const data::GameDatabase* database = data::GameDatabase::Current()) {
            for (const data::StarChest& chest : database->starChests) {
                if (chest.chapter == chapter.name) StarChestCard(grid, chest);
            }
        }
        // The values follow the order of Entry's fields: name, tab, lock, grid, first stage. The
        // empty check guards front(), which is undefined on an empty vector.
        panel->chapters.push_back(
            {chapter.name, tabBack->Owner(), lock->Owner(), grid,
             chapter.stages.empty() ? nullptr : chapter.stages.front()});
    }
    FinishPanel(preparation);
    FinishPanel(panel);
}

}  // namespace vantorra::scenes
