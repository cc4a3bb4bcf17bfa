// The item panels of the manage scene: the heroes and the gear inventories (a grid and the
// selected item's detail), and the screens the detail opens: level up, evolve, sell and the
// hero's equipment slots. A landscape window puts the grid beside the detail; a portrait phone
// puts it above.
#include <cctype>
#include <set>

#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "engine/widgets/LayoutGroup.h"
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenTemplates.h"
#include "screens/UIEquipmentManager.h"
#include "screens/UIFormationManager.h"
#include "screens/UIItemSelection.h"
#include "screens/UIItemUpgrade.h"
#include "screens/UISkill.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using screens::UIAttributes;
using screens::UIItem;
using screens::UIItemList;
using ui::Theme;
using ui::WidgetFactory;

namespace {
// Both neighbours at a shared edge step back by this much, so the visible space between two cards
// is twice kGap. Where a card touches the panel's own edge its offset is 0.
constexpr float kGap = Theme::space.s;  // between the cards of a panel

// Where everything on these panels sits, in canvas units. The cards' placements are
// {portrait, landscape}: a portrait phone stacks the cards, a landscape window sets them side by
// side.
struct ItemPanelsLayout {
    // Two columns and one gap take 150 x 2 + 8 = 308 units. All twenty rows of kAttributeSlots
    // together would stand 10 x 24 + 9 x 2 = 258 units high.
    struct {
        Vector2 cell{150, 24};
        Vector2 spacing{8, 2};
        int columns = 2;
    } attributes;
    // The title starts where the icon ends plus the same inset again: 6 + 36 + 6 = 48. Change the
    // icon's size and titleLeft has to follow by hand.
    struct {
        Vector2 size{150, 48};
        float iconLeft = 6, icon = 36;
        float titleLeft = 48, titleRight = 4;
    } skillChip;
    Vector2 actionButton{140, 46};
    // These numbers depend on each other and nothing computes them. From the top, the title ends
    // at 12 + 38 = 50, the description runs from 52 to 92, the level from 96 to 124, and the
    // attributes begin at 132. From the bottom, the buttons take 12 to 62, a hero's skills 70 to
    // 122, and the attributes stop at 130. The figure ends at 14 + 190 = 204, which leaves 16
    // units before the texts at 220.
    struct {
        float margin = 14;  // from the card's edges
        Vector2 figure{190, 220};
        float powerGap = 6, powerHeight = 28;  // the power figure under the picture
        float elementHeight = 22;              // and the hero's element under it
        float modelInset = 20;
        float iconInsetX = 30, iconInsetY = 40;
        float textLeft = 220;  // the texts right of the figure
        float titleTop = 12, titleHeight = 38;
        float descriptionTop = 52, descriptionHeight = 40;
        float levelTop = 96, levelHeight = 28;
        Vector2 levelText{90, 26};
        // The gauge sits between two fixed texts: the level text is 90 wide and the gauge starts
        // at 96, while the experience text is 96 wide and the gauge stops 100 short of the right
        // edge.
        float expLeft = 96, expRight = 100, expHalfHeight = 6;
        Vector2 expText{96, 24};
        float attributesTop = 132, heroAttributesBottom = 130, gearAttributesBottom = 70;
        float skillsBottom = 70, skillsTop = 122;
        Vector2 skillsHeading{70, 24};
        float skillsLeft = 74;
        float buttonsSide = 10, buttonsBottom = 12, buttonsTop = 62;
        float buttonsGap = 10;
    } detail;
    // The same kind of stack as the detail: the title runs from 12 to 58, the level from 60 to 84,
    // the power from 84 to 106, and the attributes start at 112. The icon ends at 12 + 72 = 84, so
    // texts at 96 clear it.
    struct {
        float margin = 12;
        float icon = 72;
        float textLeft = 96, textRight = 10;
        float titleHeight = 46;  // two lines for a long name
        float levelTop = 60, levelHeight = 24;
        // The power under the level: "Level 20" and "Power 1,069" do not share a narrow line.
        float powerTop = 84, powerHeight = 22;
        float attributesLeft = 12, attributesBottom = 8, attributesRight = 10, attributesTop = 112;
    } summary;
    struct {
        // The bottom strip of the top card holds the hint and the action button. The hint reaches
        // 62 and the button 12 + 48 = 60, so the summaries, which stop at 64, stay clear of both.
        float summaryBottom = 64, summaryMargin = 12, arrowHalfWidth = 24;
        float arrowSize = 40;
        // Three lines of the hint between the cards and the price (German's takes three).
        float hintLeft = 16, hintBottom = 6, hintRight = 316, hintTop = 62;
        Vector2 price{130, 40}, pricePosition{-178, 16};
        float coin = 32, amountLeft = 40;
        Vector2 action{150, 48}, actionPosition{-14, 12};
        // With the before and after cards (level up, evolve) and without (sell).
        Placement topWithCards[2] = {{{0, 0.5f}, {1, 1}, {0, kGap}, {0, 0}},
                                     {{0, 0}, {0.5f, 1}, {0, 0}, {-kGap, 0}}};
        // The sell screen has no summaries to show, so its top card is a shallow strip: the upper
        // 22% in portrait, the upper 30% in landscape. The space it gives up goes to the lists.
        Placement top[2] = {{{0, 0.78f}, {1, 1}, {0, kGap}, {0, 0}},
                            {{0, 0.7f}, {1, 1}, {0, kGap}, {0, 0}}};
        // The top, materials and chosen cards of one orientation must tile the panel together.
        // With cards in portrait they split the height at 0.5 and 0.2; in landscape the top card
        // takes the left half and the lists split the right half at 0.32. Moving one border means
        // editing the cards on both sides of it.
        Placement materialsWithCards[2] = {{{0, 0.2f}, {1, 0.5f}, {0, kGap}, {0, -kGap}},
                                           {{0.5f, 0.32f}, {1, 1}, {kGap, kGap}, {0, 0}}};
        Placement materials[2] = {{{0, 0.2f}, {1, 0.78f}, {0, kGap}, {0, -kGap}},
                                  {{0, 0}, {0.66f, 0.7f}, {0, 0}, {-kGap, -kGap}}};
        Placement chosenWithCards[2] = {{{0, 0}, {1, 0.2f}, {0, 0}, {0, -kGap}},
                                        {{0.5f, 0}, {1, 0.32f}, {kGap, 0}, {0, -kGap}}};
        Placement chosen[2] = {{{0, 0}, {1, 0.2f}, {0, 0}, {0, -kGap}},
                               {{0.66f, 0}, {1, 0.7f}, {kGap, 0}, {0, -kGap}}};
    } upgrade;
    // A card's list under its heading.
    struct {
        float side = Theme::space.m, top = 44;
    } list;
    // The shared border is written twice, 0.56 of the height in portrait and 0.46 of the width in
    // landscape, and has to match in grid and detail, or the cards overlap or leave a hole.
    struct {
        Placement grid[2] = {{{0, 0.56f}, {1, 1}, {0, kGap}, {0, 0}},
                             {{0, 0}, {0.46f, 1}, {0, 0}, {-kGap, 0}}};
        Placement detail[2] = {{{0, 0}, {1, 0.56f}, {0, 0}, {0, -kGap}},
                               {{0.46f, 0}, {1, 1}, {kGap, 0}, {0, 0}}};
    } inventory;
    // Down the hero card, the summary ends at 10 + 96 = 106 and the slots begin at 114; at the
    // bottom the hint ends at 52 and the slots stop at 56. Four columns need 4 x 108 + 3 x 10 =
    // 462 units of width.
    struct {
        Placement hero[2] = {{{0, 0.5f}, {1, 1}, {0, kGap}, {0, 0}},
                             {{0, 0}, {0.46f, 1}, {0, 0}, {-kGap, 0}}};
        Placement owned[2] = {{{0, 0}, {1, 0.5f}, {0, 0}, {0, -kGap}},
                              {{0.46f, 0}, {1, 1}, {kGap, 0}, {0, 0}}};
        float infoSide = 10, infoTop = 10, infoHeight = 96;
        float slotsSide = 10, slotsBottom = 56, slotsTop = 114;
        Vector2 slot{108, 148}, slotSpacing{10, 8};
        int slotColumns = 4;
        float positionHeight = 20;  // the position's name under its socket
        // This is the slot's height less positionHeight, 148 - 20 = 128, so the name starts
        // exactly where the socket ends. Keep the three values in step.
        float positionTop = 128;
        float hintSide = 12, hintBottom = 8, hintTop = 52;
    } equip;
};
constexpr ItemPanelsLayout kLayout;

// Taking the array by reference to exactly two elements makes the compiler reject a placement list
// that lacks an orientation. Index 0 is portrait and index 1 landscape.
void PlaceBoth(ManageContext& context, GameObject* object, const Placement (&placement)[2]) {
    context.layout->Place(object, placement[0], placement[1]);
}

// Pointers to members, so that AttributeTable can fill the many fields of UIAttributes in one
// loop. A new attribute needs only a new entry in the list below.
struct AttributeSlot {
    Ref<GameObject> UIAttributes::*container;
    Ref<Text> UIAttributes::*text;
};
// In the table's order (AttributeRows).
constexpr AttributeSlot kAttributeSlots[] = {
    {&UIAttributes::containerHp, &UIAttributes::textHp},
    {&UIAttributes::containerPAtk, &UIAttributes::textPAtk},
    {&UIAttributes::containerPDef, &UIAttributes::textPDef},
    {&UIAttributes::containerMAtk, &UIAttributes::textMAtk},
    {&UIAttributes::containerMDef, &UIAttributes::textMDef},
    {&UIAttributes::containerSpd, &UIAttributes::textSpd},
    {&UIAttributes::containerEva, &UIAttributes::textEva},
    {&UIAttributes::containerAcc, &UIAttributes::textAcc},
    {&UIAttributes::containerHpRate, &UIAttributes::textHpRate},
    {&UIAttributes::containerPAtkRate, &UIAttributes::textPAtkRate},
    {&UIAttributes::containerPDefRate, &UIAttributes::textPDefRate},
    {&UIAttributes::containerMAtkRate, &UIAttributes::textMAtkRate},
    {&UIAttributes::containerMDefRate, &UIAttributes::textMDefRate},
    {&UIAttributes::containerSpdRate, &UIAttributes::textSpdRate},
    {&UIAttributes::containerEvaRate, &UIAttributes::textEvaRate},
    {&UIAttributes::containerAccRate, &UIAttributes::textAccRate},
    {&UIAttributes::containerCritChance, &UIAttributes::textCritChance},
    {&UIAttributes::containerCritDamageRate, &UIAttributes::textCritDamageRate},
    {&UIAttributes::containerBlockChance, &UIAttributes::textBlockChance},
    {&UIAttributes::containerBlockDamageRate, &UIAttributes::textBlockDamageRate},
};

// The arguments are insets from the parent's edges, in the order left, bottom, right, top. A
// negative inset makes the object reach beyond its parent, which the "Fits" frame of the equipment
// slots uses.
void Fill(GameObject* object, float left, float bottom, float right, float top) {
    RectOf(object)->Stretch(left, bottom, right, top);
}

// A card's list, under the card's heading.
void FillUnderHeading(GameObject* scroll) {
    const auto& l = kLayout.list;
    Fill(scroll, l.side, l.side, l.side, l.top);
}

// A rect hung from the top edge of its parent: `top` below the edge, `height` tall.
void TopBand(GameObject* object, float left, float right, float top, float height) {
    // The rect is anchored to the whole top edge, so offsets count downwards as negative y. The
    // detail's title, with left 220, right 14, top 12 and height 38, gets the lower left offset
    // {220, -50} and the upper right {-14, -12}: it stretches with the card's width but keeps its
    // height.
    RectTransform* rect = RectOf(object);
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetOffsetMin({left, -(top + height)});
    rect->SetOffsetMax({-right, -top});
}

UIAttributes* AttributeTable(GameObject* parent) {
    // Creates one label per entry of kAttributeSlots in a grid and hands them to a UIAttributes
    // view, which is returned for the caller to place and to attach to an item view. The labels
    // start empty; the view supplies their texts.
    const Theme& t = Theme::Current();
    GameObject* table = WidgetFactory::Object(parent, "Attributes");
    auto* grid = table->AddComponent<GridLayoutGroup>();
    grid->SetCellSize(kLayout.attributes.cell);
    grid->SetSpacing(kLayout.attributes.spacing);
    grid->SetControlChildWidth(true);
    grid->SetColumnCount(kLayout.attributes.columns);
    auto* view = table->AddComponent<UIAttributes>();
    view->useFormatForInfo = true;
    view->hideInfoIfEmpty = true;
    int index = 0;
    for (const AttributeSlot& slot : kAttributeSlots) {
        Text* text = WidgetFactory::Label(table, "Row" + std::to_string(index++), "", t.smallSize,
                                          t.text);
        // The label's own object serves as the row's container, so there is no wrapper and the
        // container and its text are one grid cell.
        view->*slot.container = text->Owner();
        view->*slot.text = text;
    }
    return view;
}

Prefab SkillChip() {
    // Nothing is built here. The prefab carries a name and a function that fills a root object
    // when a chip is made, so the theme is read at that moment and not when the detail is built.
    return {"SkillChip", [](GameObject& root) {
                const Theme& t = Theme::Current();
                const auto& chip = kLayout.skillChip;
                RectOf(&root)->SetSizeDelta(chip.size);
                auto* back = root.AddComponent<Image>();
                back->SetColor(t.panelRaised);
                back->SetCornerRadius(t.smallRadius);
                WidgetFactory::Prefer(&root, chip.size.x, chip.size.y);
                auto* view = root.AddComponent<screens::UISkill>();
                auto* button = root.AddComponent<engine::Button>();
                button->SetTargetGraphic(back);
                // The handler can hold a plain pointer because the view and the button are
                // components of the same root object.
                button->OnClick().Add(view, "Details", [view] { view->ShowDataOnMessageDialog(); });
                Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                RectOf(icon->Owner())
                    ->SetFixed({0, 0.5f}, {chip.iconLeft, 0}, {chip.icon, chip.icon});
                // The icon and the title lie over the button's background. With their raycasts
                // off, a tap on either still lands on the background and so counts as a click on
                // the chip.
                icon->SetRaycastTarget(false);
                Text* title = WidgetFactory::Label(&root, "Title", "", t.smallSize, t.text);
                RectOf(title->Owner())->Stretch(chip.titleLeft, 0, chip.titleRight, 0);
                title->SetRaycastTarget(false);
                view->imageIcon = icon;
                view->textTitle = title;
            }};
}

engine::Button* ActionButton(GameObject* row, const char* name, const char* key, const char* text,
                             ui::ButtonStyle style = ui::ButtonStyle::Primary) {
    engine::Button* button = TextButton(row, name, key, text, style);
    // The button sits in a layout row, so its size is given as a preference for the row to use. A
    // hero's four buttons ask for 4 x 140 + 3 x 10 = 590 units before the row's padding.
    WidgetFactory::Prefer(button->Owner(), kLayout.actionButton.x, kLayout.actionButton.y);
    return button;
}

// The selected item's detail: its figure (or icon), title, description, level, attributes,
// skills (heroes) and the buttons that open the upgrade screens.
UIItem* ItemDetail(ManageContext& context, GameObject* parent, bool hero) {
    // Builds the widgets and stores each in the matching field of one UIItem, which then shows
    // whatever item it is given. The context's upgrade and equipment screens must exist already,
    // because their pointers are copied into the view and its handlers further down.
    const Theme& t = Theme::Current();
    const auto& l = kLayout.detail;
    GameObject* card = Card(parent, "Detail");
    auto* view = card->AddComponent<UIItem>();
    view->useFormatForInfo = true;

    Image* frame = WidgetFactory::Panel(card, "Figure", t.background, t.radius);
    frame->SetOutline(t.border, 1);
    RectOf(frame->Owner())->SetFixed({0, 1}, {l.margin, -l.margin}, l.figure);
    // A hero's figure is an empty container for a character model, while gear gets a flat icon in
    // the same frame. Only the field for the chosen kind is assigned.
    if (hero) {
        GameObject* container = WidgetFactory::Object(frame->Owner(), "ModelContainer");
        Fill(container, l.modelInset, l.modelInset, l.modelInset, l.modelInset);
        view->characterModelContainer = container;
    } else {
        Image* icon = WidgetFactory::Icon(frame->Owner(), "Icon", "", t.secondary);
        Fill(icon->Owner(), l.iconInsetX, l.iconInsetY, l.iconInsetX, l.iconInsetY);
        icon->SetCornerRadius(t.radius);
        view->imageIcon = icon;
    }

    Text* power = WidgetFactory::Label(card, "Power", "", t.bodySize, t.accent,
                                       TextAnchor::MiddleCenter);
    power->SetFontStyle(Text::Style::Bold);
    RectOf(power->Owner())->SetFixed({0, 1}, {l.margin, -(l.margin + l.figure.y + l.powerGap)},
                                     {l.figure.x, l.powerHeight});
    // With the pivot in the top left corner the position names that corner: the power starts 14 +
    // 220 + 6 = 240 below the card's edge. The element, placed the same way, follows at 268.
    RectOf(power->Owner())->SetPivot({0, 1});
    view->textPower = power;
    Text* element = WidgetFactory::Label(card, "Element", "", t.smallSize, t.mutedText,
                                         TextAnchor::MiddleCenter);
    RectOf(element->Owner())
        ->SetFixed({0, 1}, {l.margin, -(l.margin + l.figure.y + l.powerGap + l.powerHeight)},
                   {l.figure.x, l.elementHeight});
    RectOf(element->Owner())->SetPivot({0, 1});
    view->textElement = element;

    Text* title = WidgetFactory::Label(card, "Title", "", t.subtitleSize, t.text);
    title->SetFontStyle(Text::Style::Bold);
    TopBand(title->Owner(), l.textLeft, l.margin, l.titleTop, l.titleHeight);
    view->textTitle = title;
    Text* description = WidgetFactory::Label(card, "Description", "", t.smallSize, t.mutedText,
                                             TextAnchor::UpperLeft);
    description->SetWrap(true);
    TopBand(description->Owner(), l.textLeft, l.margin, l.descriptionTop, l.descriptionHeight);
    view->textDescription = description;

    GameObject* level = WidgetFactory::Object(card, "Level");
    TopBand(level, l.textLeft, l.margin, l.levelTop, l.levelHeight);
    auto* levelView = level->AddComponent<screens::UILevel>();
    levelView->useFormatForInfo = true;
    Text* levelText = WidgetFactory::Label(level, "Text", "", t.bodySize, t.highlight);
    levelText->SetFontStyle(Text::Style::Bold);
    RectOf(levelText->Owner())->SetFixed({0, 0.5f}, {0, 0}, l.levelText);
    Image* gauge = WidgetFactory::Bar(level, "Exp", 0, t.accent);
    // The bar hands back its fill image, and the fill's parent is the track. The track is what
    // gets placed, so the gauge keeps its fill inside whatever width the card allows.
    RectTransform* track = RectOf(gauge->Owner()->Parent());
    track->SetAnchors({0, 0.5f}, {1, 0.5f});
    track->SetOffsetMin({l.expLeft, -l.expHalfHeight});
    track->SetOffsetMax({-l.expRight, l.expHalfHeight});
    Text* exp = WidgetFactory::Label(level, "Exp", "", t.smallSize, t.mutedText,
                                     TextAnchor::MiddleRight);
    // The gauge was created under the name "Exp" as well; the new name keeps the two apart in the
    // object tree.
    exp->Owner()->SetName("ExpText");
    RectOf(exp->Owner())->SetFixed({1, 0.5f}, {0, 0}, l.expText);
    levelView->textLevel = levelText;
    levelView->imageExpGage = gauge;
    levelView->textCollectPerNextExp = exp;
    view->uiLevel = levelView;

    UIAttributes* attributes = AttributeTable(card);
    RectTransform* table = RectOf(attributes->Owner());
    table->SetAnchors({0, 0}, {1, 1});
    // A hero's table stops at 130 to stay above the skills row, whose top is 122. Gear has no such
    // row, so its table may run down to 70, just above the buttons.
    table->SetOffsetMin({l.textLeft, hero ? l.heroAttributesBottom : l.gearAttributesBottom});
    table->SetOffsetMax({-l.margin, -l.attributesTop});
    view->uiAttributes = attributes;

    if (hero) {
        GameObject* skills = WidgetFactory::Object(card, "Skills");
        RectTransform* rect = RectOf(skills);
        rect->SetAnchors({0, 0}, {1, 0});
        // Both offsets count up from the card's bottom edge, so the row is 122 - 70 = 52 high and
        // a chip of 48 fits with 4 to spare.
        rect->SetOffsetMin({l.margin, l.skillsBottom});
        rect->SetOffsetMax({-l.margin, l.skillsTop});
        Text* heading = TextLabel(skills, "Heading", SceneTexts::SKILLS, "Skills", t.smallSize,
                                  t.mutedText);
        RectOf(heading->Owner())->SetFixed({0, 0.5f}, {0, 0}, l.skillsHeading);
        GameObject* row = WidgetFactory::Object(skills, "List");
        Fill(row, l.skillsLeft, 0, 0, 0);
        WidgetFactory::Row(row, Theme::space.m, Theme::space.xxs)
            ->SetChildAlignment(TextAnchor::MiddleLeft);
        auto* list = row->AddComponent<screens::UISkillList>();
        // The list makes its chips from this template and puts them into the row, whose layout
        // group then sets them side by side.
        list->itemTemplate = SkillChip();
        list->container = row;
        // The link ties the two views together: it knows the item view as its source and the skill
        // list as its target, so the detail itself needs no field for skills.
        auto* link = card->AddComponent<screens::UIItemSkillList>();
        link->uiItem = view;
        link->uiSkillList = list;
    }

    GameObject* buttons = WidgetFactory::Object(card, "Buttons");
    RectTransform* buttonsRect = RectOf(buttons);
    buttonsRect->SetAnchors({0, 0}, {1, 0});
    buttonsRect->SetOffsetMin({l.buttonsSide, l.buttonsBottom});
    buttonsRect->SetOffsetMax({-l.buttonsSide, l.buttonsTop});
    WidgetFactory::Row(buttons, l.buttonsGap, Theme::space.xxs)
        ->SetChildAlignment(TextAnchor::MiddleCenter);
    view->buttonLevelUp = ActionButton(buttons, "LevelUp", SceneTexts::LEVEL_UP, "Level up");
    view->buttonEvolve =
        ActionButton(buttons, "Evolve", SceneTexts::EVOLVE, "Evolve", ui::ButtonStyle::Secondary);
    // Only heroes have equipment slots, so a gear detail leaves buttonEquipmentManage unset. That
    // is also why the table of reasons below has no entry for it: the table calls each of its
    // buttons without a check.
    if (hero) {
        view->buttonEquipmentManage =
            ActionButton(buttons, "Equip", SceneTexts::EQUIP, "Equip", ui::ButtonStyle::Secondary);
    }
    view->buttonSell = ActionButton(buttons, "Sell", SceneTexts::SELL, "Sell", ui::ButtonStyle::Danger);
    // A button that is off says why when tapped.
    const std::pair<engine::Button*, const char*> reasons[] = {
        {view->buttonLevelUp.Get(), app::GameText::REASON_MAX_LEVEL},
        {view->buttonEvolve.Get(), app::GameText::REASON_CANNOT_EVOLVE},
        {view->buttonSell.Get(), app::GameText::REASON_CANNOT_SELL},
    };
    for (const auto& [button, reason] : reasons) {
        // The lambda copies the key, not the text, so the message is looked up when the button is
        // tapped and follows the language in use then. The copy is spelled out as reason = reason
        // because C++17 does not let a lambda capture a structured binding by its plain name.
        button->OnDisabledClick().Add(button, "Why", [reason = reason] {
            screens::ScreenServices::Toast(app::LanguageManager::GetText(reason));
        });
    }

    // The screens the buttons open.
    view->uiLevelUp = context.levelUp;
    view->uiEvolve = context.evolve;
    view->uiSell = context.sell;
    view->uiEquipmentManager = context.equipSlots;
    view->uiFormationManager = context.formationManager;
    ManageContext* shared = &context;
    // The handlers run long after this function has returned, so they carry their own copy of the
    // context instead of a reference to the caller's. The copy is a snapshot: context.heroes and
    // context.equipment, which BuildItemPanels assigns after both inventories are built, do not
    // appear in it.
    ManageContext open = *shared;
    // Makes a handler for one panel. It keeps the panel as a Ref, resolves it only when the event
    // fires, and ignores the item that the event passes.
    auto opener = [open](ui::UIBase* panel) {
        return [open, target = Ref<ui::UIBase>(panel)](UIItem*) { open.Open(target.Get()); };
    };
    view->eventSelectLevelUpItem.Add(view, "Open", opener(context.levelUp));
    view->eventSelectEvolveItem.Add(view, "Open", opener(context.evolve));
    // The sell screen lists the kind of item it was opened for: heroes, or gear.
    view->eventSelectSellItem.Add(
        view, "Open", [open, sell = Ref<screens::UIItemSell>(context.sell)](UIItem* item) {
            screens::UIItemSell* screen = sell.Get();
            // Without a screen, an item or data in the item there is no kind to filter by, so
            // nothing opens.
            if (screen == nullptr || item == nullptr || !item->data) return;
            // Both flags are written each time, since the sell screen is shared by the two
            // inventories and still carries the previous choice. Opened from a sword,
            // showCharacter becomes false and showEquipment true. This comes before Open so that
            // the screen starts with the right filter.
            screen->filterSetting.showCharacter = screens::UIItemListFilter::IsCharacter(*item->data);
            screen->filterSetting.showEquipment = screens::UIItemListFilter::IsEquipment(*item->data);
            open.Open(screen);
        });
    view->eventSelectEquipmentManageCharacter.Add(view, "Open", opener(context.equipSlots));
    return view;
}

// A compact item view: icon, title, level and the attributes as one text.
UIItem* ItemSummary(GameObject* parent, const std::string& name) {
    // Uses the same UIItem component as ItemDetail but fills fewer of its fields: no description,
    // element, experience gauge or buttons. The caller places the returned card.
    const Theme& t = Theme::Current();
    const auto& l = kLayout.summary;
    GameObject* card = Card(parent, name);
    auto* view = card->AddComponent<UIItem>();
    view->useFormatForInfo = true;
    Image* icon = WidgetFactory::Icon(card, "Icon", "", t.secondary);
    RectOf(icon->Owner())->SetFixed({0, 1}, {l.margin, -l.margin}, {l.icon, l.icon});
    view->imageIcon = icon;
    // Two lines for a long name, then the level under it.
    Text* title =
        WidgetFactory::Label(card, "Title", "", t.strongSize, t.text, TextAnchor::UpperLeft);
    title->SetFontStyle(Text::Style::Bold);
    TopBand(title->Owner(), l.textLeft, l.textRight, l.margin, l.titleHeight);
    view->textTitle = title;
    GameObject* level = WidgetFactory::Object(card, "Level");
    TopBand(level, l.textLeft, l.textRight, l.levelTop, l.levelHeight);
    auto* levelView = level->AddComponent<screens::UILevel>();
    levelView->useFormatForInfo = true;
    Text* levelText = WidgetFactory::Label(level, "Text", "", t.bodySize, t.highlight);
    Fill(levelText->Owner(), 0, 0, 0, 0);
    levelView->textLevel = levelText;
    view->uiLevel = levelView;
    // The power under the level: the after card's rises with the picks.
    Text* power = WidgetFactory::Label(card, "Power", "", t.smallSize, t.accent);
    TopBand(power->Owner(), l.textLeft, l.textRight, l.powerTop, l.powerHeight);
    view->textPower = power;
    Text* attributes = WidgetFactory::Label(card, "Attributes", "", t.tinySize, t.mutedText,
                                            TextAnchor::UpperLeft);
    attributes->SetWrap(true);
    Fill(attributes->Owner(), l.attributesLeft, l.attributesBottom, l.attributesRight,
         l.attributesTop);
    view->textAttributes = attributes;
    return view;
}

template <class Screen>
Screen* UpgradeScreen(ManageContext& context, const std::string& name, const char* titleKey,
                      const char* hintKey, const char* hintText, const char* actionKey,
                      const char* actionText, Ref<engine::Button> Screen::*actionButton,
                      void (Screen::*onAction)(), const char* listKey, const char* listText) {
    // One builder for the level up, evolve and sell screens. The screen's class comes in as the
    // template argument, and its button field and click method as pointers to members, so the
    // three differ only in the arguments and in whether they have before and after cards. It lays
    // out a top card, the list to pick from and the list of picks, and connects each to the
    // screen's fields.
    const Theme& t = Theme::Current();
    const auto& l = kLayout.upgrade;
    auto* screen = BodyPanel<Screen>(context, name);
    GameObject* root = screen->Owner();
    context.titles[screen] = titleKey;

    GameObject* top = Card(root, "Top");
    const bool withCards = std::is_base_of_v<screens::UIItemWithMaterials, Screen>;
    PlaceBoth(context, top, withCards ? l.topWithCards : l.top);
    // The test is repeated as if constexpr because uiBeforeInfo and uiAfterInfo are used inside.
    // For a class without those members the branch must be dropped at compile time; an ordinary if
    // on withCards would not compile.
    if constexpr (std::is_base_of_v<screens::UIItemWithMaterials, Screen>) {
        UIItem* before = ItemSummary(top, "Before");
        RectTransform* beforeRect = RectOf(before->Owner());
        // The summaries meet the arrow's strip exactly. In a top card 600 wide, the before card
        // spans 12 to 276, the arrow 276 to 324 and the after card 324 to 588.
        beforeRect->SetAnchors({0, 0}, {0.5f, 1});
        beforeRect->SetOffsetMin({l.summaryMargin, l.summaryBottom});
        beforeRect->SetOffsetMax({-l.arrowHalfWidth, -l.summaryMargin});
        Text* arrow = WidgetFactory::Label(top, "Arrow", "\u27A4", l.arrowSize, t.accent,
                                           TextAnchor::MiddleCenter);
        RectTransform* arrowRect = RectOf(arrow->Owner());
        arrowRect->SetAnchors({0.5f, 0}, {0.5f, 1});
        arrowRect->SetOffsetMin({-l.arrowHalfWidth, l.summaryBottom});
        arrowRect->SetOffsetMax({l.arrowHalfWidth, -l.summaryMargin});
        UIItem* after = ItemSummary(top, "After");
        RectTransform* afterRect = RectOf(after->Owner());
        afterRect->SetAnchors({0.5f, 0}, {1, 1});
        afterRect->SetOffsetMin({l.arrowHalfWidth, l.summaryBottom});
        afterRect->SetOffsetMax({-l.summaryMargin, -l.summaryMargin});
        screen->uiBeforeInfo = before;
        screen->uiAfterInfo = after;
    } else {
        // With no summaries the card would not say what it is for, so it gets a heading, with the
        // action's text as the fallback.
        CardHeading(top, titleKey, actionText);
    }
    Text* hint = TextLabel(top, "Hint", hintKey, hintText, t.smallSize, t.mutedText);
    hint->SetWrap(true);
    RectTransform* hintRect = RectOf(hint->Owner());
    hintRect->SetAnchors({0, 0}, {1, 0});
    hintRect->SetOffsetMin({l.hintLeft, l.hintBottom});
    // The right inset of 316 keeps the hint's text out of the corner where the price and the
    // action button stand.
    hintRect->SetOffsetMax({-l.hintRight, l.hintTop});

    GameObject* price = WidgetFactory::Object(top, "Price");
    RectOf(price)->SetFixed({1, 0}, l.pricePosition, l.price);
    Image* coin = WidgetFactory::Icon(price, "Icon", "", t.secondary);
    RectOf(coin->Owner())->SetFixed({0, 0.5f}, {0, 0}, {l.coin, l.coin});
    // A radius of half the side turns the square icon into a disc.
    coin->SetCornerRadius(l.coin / 2);
    Text* amount = WidgetFactory::Label(price, "Amount", "0", t.headingSize, t.text);
    RectOf(amount->Owner())->Stretch(l.amountLeft, 0, 0, 0);
    auto* currency = price->AddComponent<screens::UICurrency>();
    currency->imageIcon = coin;
    currency->textAmount = amount;
    screen->uiCurrency = currency;

    engine::Button* action = TextButton(top, "Action", actionKey, actionText);
    RectOf(action->Owner())->SetFixed({1, 0}, l.actionPosition, l.action);
    // The pivot in the bottom right corner makes the position a margin from that corner: the
    // button spans 14 to 164 units from the right edge and 12 to 60 from the bottom.
    RectOf(action->Owner())->SetPivot({1, 0});
    // The sell screen passes nullptr here, and applying a null member pointer would be undefined,
    // so in that case the button is reached only through its two handlers.
    if (actionButton != nullptr) screen->*actionButton = action;
    // The handler holds a Ref and tests it on each click, so a tap after the screen is gone does
    // nothing.
    action->OnClick().Add(screen, "Action", [self = Ref<Screen>(screen), onAction] {
        if (Screen* s = self.Get()) (s->*onAction)();
    });
    // While off, the same handler answers with the reason instead of the service call.
    action->OnDisabledClick().Add(screen, "Why", [self = Ref<Screen>(screen), onAction] {
        if (Screen* s = self.Get()) (s->*onAction)();
    });

    GameObject* materialsCard = Card(root, "Materials");
    PlaceBoth(context, materialsCard, withCards ? l.materialsWithCards : l.materials);
    CardHeading(materialsCard, listKey, listText);
    GameObject* scroll = nullptr;
    // ItemGrid returns the list and hands back its scroll object through the last argument used
    // here. The variable is reused for the second grid, so each scroll has to be placed before the
    // next call replaces it.
    UIItemList* available = ItemGrid(materialsCard, "Items", scroll);
    FillUnderHeading(scroll);
    screen->uiAvailableItemList = available;

    GameObject* chosenCard = Card(root, "Chosen");
    PlaceBoth(context, chosenCard, withCards ? l.chosenWithCards : l.chosen);
    CardHeading(chosenCard, SceneTexts::SELECTED_MATERIALS, "Chosen");
    UIItemList* chosen = ItemGrid(chosenCard, "Items", scroll, true);
    FillUnderHeading(scroll);
    screen->uiSelectedItemList = chosen;
    return screen;
}

// The heroes' or the gear's inventory: the grid and the detail.
screens::UIInventoryManager* Inventory(ManageContext& context, const std::string& name, bool hero) {
    // The two inventories are the same manager class with opposite filters, so exactly one kind is
    // shown. The manager gets the grid as its list and the detail as the view of the selected
    // item; the detail takes its links from the context.
    auto* inventory = BodyPanel<screens::UIInventoryManager>(context, name);
    inventory->filterSetting.showCharacter = hero;
    inventory->filterSetting.showEquipment = !hero;
    GameObject* root = inventory->Owner();
    GameObject* gridCard = Card(root, "Owned");
    CardHeading(gridCard, hero ? SceneTexts::OWNED_HEROES : SceneTexts::OWNED_EQUIPMENT,
                hero ? "Your heroes" : "Your gear");
    GameObject* scroll = nullptr;
    UIItemList* list = ItemGrid(gridCard, "Grid", scroll);
    FillUnderHeading(scroll);
    inventory->uiItemList = list;
    UIItem* detail = ItemDetail(context, root, hero);
    inventory->uiSelectedInfo = detail;
    PlaceBoth(context, gridCard, kLayout.inventory.grid);
    PlaceBoth(context, detail->Owner(), kLayout.inventory.detail);
    return inventory;
}

std::vector<std::string> EquipPositions() {
    // Gathers the distinct positions that the content's equipment can be worn in, in the order
    // they are first met. Pieces with {HAND, OFFHAND} and then {OFFHAND, HEAD} give HAND, OFFHAND,
    // HEAD. With no database the result is empty and the equipment screen gets no slots.
    std::vector<std::string> positions;
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (database == nullptr) return positions;
    std::set<std::string> seen;
    for (const auto& [id, item] : database->Items()) {
        // Items of other kinds give a null pointer from the cast and are skipped; a null entry
        // does too.
        const auto* equipment = dynamic_cast<const data::EquipmentItem*>(item);
        if (equipment == nullptr) continue;
        for (const std::string& position : equipment->equippablePositions) {
            // The set only answers whether a position is new. The vector is what keeps the order,
            // which a sorted set would lose.
            if (seen.insert(position).second) positions.push_back(position);
        }
    }
    return positions;
}

// The content names equip positions ("OFFHAND"); each has a text of its own, "Offhand" in
// English unless a language says otherwise.
std::string PositionTextKey(const std::string& position) {
    return "TEXT_EQUIP_POSITION_" + position;
}
std::string PositionName(const std::string& position) {
    // Returns the default name of a position and, as a side effect, registers it under the
    // position's text key. A title from the database comes first; otherwise the name is derived
    // from the identifier.
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (database != nullptr) {
        if (const std::string* title = database->equipPositionTitles.Find(position)) {
            // try_emplace leaves an existing entry alone, so a text that a language has already
            // supplied is not overwritten by this default.
            app::LanguageManager::Texts().try_emplace(PositionTextKey(position), *title);
            return *title;
        }
    }
    std::string name;
    bool first = true;
    // An underscore becomes a space and makes the next letter a capital; the other letters turn
    // small. OFF_HAND gives "Off Hand": O stays, F and F are lowered, the underscore adds the
    // space and sets first again, and H stays.
    for (const char c : position) {
        if (c == '_') {
            name += ' ';
            first = true;
            continue;
        }
        // The cast to unsigned char is required: toupper and tolower are undefined for negative
        // values, which a plain char can hold for bytes outside ASCII.
        name += static_cast<char>(first ? std::toupper(static_cast<unsigned char>(c))
                                        : std::tolower(static_cast<unsigned char>(c)));
        first = false;
    }
    app::LanguageManager::Texts().try_emplace(PositionTextKey(position), name);
    return name;
}

// A hero's equipment: the hero, one slot per equip position, and the owned gear.
screens::UIEquipmentManager* EquipmentSlots(ManageContext& context) {
    // The slots are made once, from the positions the database knows at this moment, and are not
    // extended when content is loaded later.
    const Theme& t = Theme::Current();
    const auto& l = kLayout.equip;
    auto* screen = BodyPanel<screens::UIEquipmentManager>(context, "EquipSlots");
    context.titles[screen] = SceneTexts::EQUIPMENT_SLOTS;
    GameObject* root = screen->Owner();
    GameObject* left = Card(root, "Hero");
    PlaceBoth(context, left, l.hero);
    UIItem* hero = ItemSummary(left, "Info");
    TopBand(hero->Owner(), l.infoSide, l.infoSide, l.infoTop, l.infoHeight);
    // The summary is squeezed into a band 96 high, but its attributes text would start at 112.
    // Clearing the field keeps the view from writing into it, so the label stays empty.
    hero->textAttributes = nullptr;
    screen->uiCharacterInfo = hero;
    GameObject* slots = WidgetFactory::Object(left, "Slots");
    Fill(slots, l.slotsSide, l.slotsBottom, l.slotsSide, l.slotsTop);
    auto* grid = slots->AddComponent<GridLayoutGroup>();
    grid->SetCellSize(l.slot);
    grid->SetSpacing(l.slotSpacing);
    grid->SetColumnCount(l.slotColumns);
    grid->SetChildAlignment(TextAnchor::UpperCenter);
    screen->uiEquipmentSlotTemplate = screens::ItemCard();
    for (const std::string& position : EquipPositions()) {
        GameObject* slot = WidgetFactory::Object(slots, position);
        Image* socket = WidgetFactory::Panel(slot, "Socket", t.background, t.smallRadius);
        socket->SetOutline(t.border, 1.5f);
        // The socket leaves the lowest 20 units for the name. The item's container below uses the
        // same insets, so a worn piece covers the socket exactly.
        Fill(socket->Owner(), 0, l.positionHeight, 0, 0);
        // Both arguments are evaluated before TextLabel runs, so PositionName has registered the
        // default text under the key by the time the label is made.
        Text* label = TextLabel(slot, "Position", PositionTextKey(position).c_str(),
                                PositionName(position).c_str(), t.smallSize, t.mutedText,
                                TextAnchor::MiddleCenter);
        TopBand(label->Owner(), 0, 0, l.positionTop, l.positionHeight);
        // Lit while the picked piece fits this position.
        Image* fits = WidgetFactory::Panel(slot, "Fits", Color::Clear(), t.smallRadius);
        fits->SetOutline(t.highlight, 3);
        fits->SetRaycastTarget(false);
        // The frame is 3 units larger than the socket on every side, including the bottom at 20 -
        // 3 = 17, so its outline of 3 rings the socket and does not cover the piece.
        Fill(fits->Owner(), -3, l.positionHeight - 3, -3, -3);
        fits->Owner()->SetActive(false);
        GameObject* container = WidgetFactory::Object(slot, "Item");
        Fill(container, 0, l.positionHeight, 0, 0);
        // The screen receives the position, the place for the item and the highlight as one
        // record, so it can find both objects from the position's identifier.
        screen->uiEquipmentSlotContainers.push_back({position, container, fits->Owner()});
    }
    Text* hint = TextLabel(left, "Hint", SceneTexts::EQUIP_HINT,
                           "Pick a piece, then tap a slot. Tap a filled slot to take it off.",
                           t.smallSize, t.mutedText, TextAnchor::MiddleCenter);
    hint->SetWrap(true);
    RectTransform* hintRect = RectOf(hint->Owner());
    hintRect->SetAnchors({0, 0}, {1, 0});
    hintRect->SetOffsetMin({l.hintSide, l.hintBottom});
    hintRect->SetOffsetMax({-l.hintSide, l.hintTop});

    GameObject* right = Card(root, "Owned");
    PlaceBoth(context, right, l.owned);
    CardHeading(right, SceneTexts::OWNED_EQUIPMENT, "Your gear");
    GameObject* scroll = nullptr;
    UIItemList* list = ItemGrid(right, "Items", scroll);
    FillUnderHeading(scroll);
    screen->uiEquipmentList = list;
    return screen;
}
}  // namespace

// Creates the six panels and leaves them in the context for the rest of the scene.
void BuildItemPanels(ManageContext& context) {
    // The screens the details open come first, so the details can point at them.
    context.levelUp = UpgradeScreen<screens::UIItemLevelUp>(
        context, "LevelUp", SceneTexts::LEVEL_UP, SceneTexts::LEVEL_UP_HINT,
        "Tap heroes or gear to feed them as experience.", SceneTexts::LEVEL_UP, "Level up",
        &screens::UIItemLevelUp::levelUpButton, &screens::UIItemLevelUp::OnClickLevelUp,
        SceneTexts::MATERIALS, "Materials");
    context.evolve = UpgradeScreen<screens::UIItemEvolve>(
        context, "Evolve", SceneTexts::EVOLVE, SceneTexts::EVOLVE_HINT,
        "Evolving uses the materials below.", SceneTexts::EVOLVE, "Evolve",
        &screens::UIItemEvolve::evolveButton, &screens::UIItemEvolve::OnClickEvolve,
        SceneTexts::MATERIALS, "Materials");
    // Set for evolving alone; the level up and sell screens leave the picks to the player.
    context.evolve->autoSelectMaterials = true;
    context.sell = UpgradeScreen<screens::UIItemSell>(
        context, "Sell", SceneTexts::SELL_ITEMS, SceneTexts::SELL_HINT, "Tap the items to sell.",
        SceneTexts::SELL, "Sell", nullptr, &screens::UIItemSell::OnClickSell,
        SceneTexts::SELLABLE_ITEMS, "Your items");
    context.equipSlots = EquipmentSlots(context);

    screens::UIInventoryManager* heroes = Inventory(context, "Heroes", true);
    screens::UIInventoryManager* gear = Inventory(context, "Equipment", false);
    context.heroes = heroes;
    context.equipment = gear;
    // The casts give the list a single element type, without which the compiler could not deduce
    // one from four different classes. FinishPanel runs last, when the panels have their children
    // and links in place.
    for (ui::UIBase* panel : {static_cast<ui::UIBase*>(context.levelUp),
                              static_cast<ui::UIBase*>(context.evolve),
                              static_cast<ui::UIBase*>(context.sell),
                              static_cast<ui::UIBase*>(context.equipSlots),
                              static_cast<ui::UIBase*>(heroes), static_cast<ui::UIBase*>(gear)}) {
        FinishPanel(panel);
    }
}

}  // namespace vantorra::scenes
