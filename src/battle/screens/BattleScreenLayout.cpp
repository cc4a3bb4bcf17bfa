// Building the battle canvas and its templates.
#include "battle/screens/BattleScreenLayout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/GamePlayManager.h"
#include "battle/screens/BattleCombatTexts.h"
#include "battle/screens/BattleStatsViews.h"
#include "battle/screens/BattleTapInput.h"
#include "battle/screens/UICharacterAction.h"
#include "battle/screens/UICharacterStats.h"
#include "battle/screens/UICombatText.h"
#include "battle/screens/UIDamagePreview.h"
#include "battle/screens/UIEndScreens.h"
#include "battle/screens/UIFriendRequest.h"
#include "battle/screens/UIGamePlay.h"
#include "battle/screens/UIRatingStars.h"
#include "battle/screens/UICombatTextSpread.h"
#include "battle/screens/UISkillInfo.h"
#include "battle/screens/UITurnOrder.h"
#include "battle/screens/UIWin.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "localisation/LanguageManager.h"
#include "screens/ResourceViews.h"
#include "screens/UIItem.h"
#include "screens/UIPlayer.h"
#include "screens/UISkill.h"
#include "ui/Theme.h"
#include "ui/UIFollowWorldObject.h"
#include "ui/UILanguageText.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::screens {

using engine::Color;
using engine::GameObject;
using engine::RectOf;
using engine::TextAnchor;
using ui::WidgetFactory;

namespace {

using engine::Vector2;

// Where everything on the battle's screens sits, and the sizes of their texts, in canvas units.
struct BattleLayout {
    // Every panel made by Dialog shares these numbers, so a change here moves the win, lose, pause
    // and friend request cards together. Positions are offsets from the anchor given at the call:
    // the title hangs from the card's top edge, while the reason, the price, the policy switch and
    // the button column are measured from the card's centre.
    struct {
        Vector2 size{720, 480};
        float radius = 16;
        float titleSize = 40;
        Vector2 title{600, 60}, titlePosition{0, -50};
        // FixedButton gives every button this size, so the steps between buttons depend on it. In
        // the column below, the centres lie 70 apart, which leaves 14 units between buttons 56
        // high; the win card's buttonStep of 230 leaves 10 between buttons 220 wide, and three of
        // them take 680 of the card's 720.
        Vector2 button{220, 56};
        // The column of buttons on the lose and pause cards, from the top.
        Vector2 first{0, 40}, second{0, -30}, third{0, -100};
        // Why the battle was lost, above the buttons (empty when the party simply fell).
        float reasonSize = 28;
        // Measured from the card's centre, this box covers 95 to 135, while the first button
        // reaches up to 40 + 28 = 68, so the two stay apart.
        Vector2 reason{600, 40}, reasonPosition{0, 115};
        // What a revive and a restart cost, below the buttons.
        float priceSize = 22;
        // The box covers -210 to -150 from the centre. The third button ends at -100 - 28 = -128
        // and the card itself at -240, so two short lines of price fit between them.
        Vector2 price{640, 60}, pricePosition{0, -180};
        // The pause card's auto policy switch, between the title and the buttons.
        Vector2 policy{360, 40}, policyPosition{0, 110};
    } dialog;
    // The height is used in three places that must agree: the bar itself, the offset of the turn
    // order strip below it, and the top margin that FieldRoom reports.
    struct {
        float height = 64, margin = 20;
        Vector2 autoPlay{140, 40}, speed{120, 40};
        float speedX = 180;
        float waveSize = 26;
        Vector2 wave{300, 40}, pause{56, 48};
    } topBar;
    // The size is only a starting value, since ActionCardRows sets it again from the visible
    // cards. The position is kept, and FieldRoom counts its 70 units as part of the room taken at
    // the bottom.
    struct {
        Vector2 position{0, 70}, size{980, 110};
        float cardStep = 200;  // from one skill's card to the next before the rows lay them out
        Vector2 gage{160, 10}, gagePosition{0, 6};
        float turnsSize = 28;
        Vector2 turns{40, 32}, turnsPosition{-8, -6};
    } actionMenu;
    // Width, height and both gaps feed two calculations, ActionCardRows for the real rows and
    // FieldRoom for the space they need, so they are kept here once for both.
    struct {
        float width = 180, height = 96, gap = 20, rowGap = 12;
        float checkInset = 3;
        Vector2 icon{52, 52}, iconPosition{10, 4};
        // The icon is pinned by its left edge at 10 and is 52 wide, so it ends at 62; a left inset
        // of 68 starts the title 6 units after it. With 18 kept free on the right, 180 - 68 - 18 =
        // 94 units remain for the text, which is why it wraps.
        float labelLeft = 68, labelBottom = 6, labelRight = 18, labelTop = 18;
        float labelSize = 19;
    } actionCard;
    struct {
        Vector2 player{600, 120}, playerPosition{0, 40};
        float nameSize = 30, levelSize = 22;
        Vector2 name{600, 44}, namePosition{0, -10};
        Vector2 level{300, 32}, levelPosition{0, -58};
        // The helper's hero, level and power, to know whom the request goes to.
        float heroSize = 20;
        Vector2 hero{600, 30}, heroPosition{0, -94};
        Vector2 request{-130, 50}, close{130, 50};
    } friendRequest;
    struct {
        Vector2 size{96, 80};
        Vector2 icon{50, 50}, iconPosition{0, -2};
        Vector2 title{96, 18}, titlePosition{0, 8};
    } rewardItem;
    struct {
        Vector2 rating{200, 44}, ratingPosition{0, -100};
        float star = 56, starStep = 60;
        float textSize = 22, amountSize = 26;
        Vector2 player{600, 32}, playerPosition{0, -140};
        Vector2 expTitle{200, 32}, expValue{140, 32};
        float expTitleX = 60, expValueX = 260, playerExpY = -185, heroExpY = -220;
        Vector2 currency{240, 40}, currencyPosition{420, -200};
        Vector2 currencyIcon{40, 40}, currencyIconPosition{20, 0};
        Vector2 amount{160, 40}, amountPosition{70, 0};
        Vector2 items{640, 80}, itemsPosition{0, -60};
        float itemGap = 8;
        float buttonsY = 40, buttonStep = 230;
        // Between the dropped items and the buttons.
        float goalsSize = 18;
        Vector2 goals{680, 48}, goalsPosition{0, 104};
    } win;
    // Three short lines: name and level, the hp bar with its numbers on it, the buff badges.
    struct {
        // The rows fill the 56 units exactly enough: the title takes the top 19, the hp bar the
        // next 17 down to 36, and the badges stand on the bottom edge from 2 to 18. Making one row
        // higher means moving the others or growing the size, which FieldRoom also passes on as
        // room.stats.
        Vector2 size{164, 56};
        float radius = 6, activeOutline = 2.5f, inset = 4;
        float titleSize = 15, levelSize = 14, hpSize = 16, turnsSize = 12;
        // Title and level share the first line without overlapping: the title runs from 4 to 134,
        // and the level, pinned to the right edge, starts at 164 - 4 - 26 = 134.
        Vector2 title{130, 19}, level{26, 19};
        // The width is the view's 164 less the inset of 4 on both sides.
        Vector2 hp{156, 17}, hpPosition{0, -19};
        Vector2 buff{44, 16};
        // Badges are 44 wide, so a step of 48 leaves 4 between them. The badge with index 2 runs
        // from 100 to 144 and still fits the width of 164; one with index 3 would end at 192.
        float buffStep = 48, buffY = 2;
        // Icon and turn count split the badge's 44 units between them, 16 + 28, so widening one
        // takes room from the other.
        Vector2 buffIcon{16, 16}, buffTurns{28, 16}, buffGage{44, 2};
        // Room kept between a view and its figure.
        float gap = 4;
    } stats;
    // The plain hits in the middle, a critical one the biggest, the side notes (blocked, a miss,
    // poison ticks) smaller.
    struct {
        float height = 40;
        float textSize = 26, criticalSize = 36, healSize = 26, smallSize = 21;
        float outline = 2;
        float rise = 36;
    } combatText;
};
// The prefab builders run long after the function that made them has returned, yet may use
// references into this table, because it has static storage and lives as long as the program.
constexpr BattleLayout kLayout;

// The visible cards of a full menu: the attack and every skill.
constexpr int kMenuCards = 1 + kSkillButtons;

// The screens' fixed texts: the key a language translates each by, and its English wording.
constexpr std::pair<const char*, const char*> kFixedTexts[] = {
    {"TEXT_BATTLE_WIN", "Victory"},
    {"TEXT_BATTLE_LOSE", "Defeated"},
    {"TEXT_BATTLE_PAUSED", "Paused"},
    {"TEXT_BATTLE_ADD_HELPER_AS_FRIEND", "Add your helper as a friend?"},
    {"TEXT_FRIEND_REQUEST", "Send request"},
    {"TEXT_NOT_NOW", "Not now"},
    {"TEXT_REVIVE", "Revive"},
    {"TEXT_RESTART", "Restart"},
    {"TEXT_GIVE_UP", "Give up"},
    {"TEXT_CONTINUE", "Continue"},
    {"TEXT_GO_TO_MANAGE", "Home"},
    {"TEXT_NEXT_STAGE", "Next stage"},
    {"TEXT_REWARD_PLAYER_EXP", "Player exp"},
    {"TEXT_REWARD_CHARACTER_EXP", "Hero exp"},
    {"TEXT_AUTO_PLAY", "Auto"},
    {"TEXT_SMART_AUTO_PLAY", "Smart auto play"},
    {"TEXT_SPEED_MULTIPLY", "x2"},
    {"TEXT_BATTLE_WAVE", "Wave {0}/{1}"},
    {"TEXT_ATTACK", "Attack"},
    {"TEXT_STUNNED", "Stunned"},
};

// A label whose text is one of the fixed texts follows the language from then on.
void LocaliseFixedText(engine::Text* label, const std::string& english) {
    // The label is matched by its English wording, not by a key, so the text passed to a builder
    // must equal an entry of kFixedTexts to the letter. If it differs, the label keeps its English
    // text and follows no language. Labels made with an empty text match no entry and are left for
    // their views to fill.
    if (label == nullptr) return;
    for (const auto& [key, text] : kFixedTexts) {
        if (english == text) {
            ui::Localise(label, key, english);
            return;
        }
    }
}

// Buttons and toggles keep their caption in a child called "Label". A null object, a missing child
// or a child without a Text is passed over quietly, and the control then keeps the caption it was
// made with.
void LocaliseChildLabel(GameObject* object, const std::string& english) {
    if (GameObject* label = object != nullptr ? object->Find("Label") : nullptr)
        LocaliseFixedText(label->GetComponent<engine::Text>(), english);
}

// Makes an empty object at a fixed place, used to group labels and icons so that their own
// positions count from the box and not from the whole card.
GameObject* Box(GameObject* parent, const std::string& name, engine::Vector2 anchor,
                engine::Vector2 position, engine::Vector2 size) {
    GameObject* object = WidgetFactory::Object(parent, name);
    RectOf(object)->SetFixed(anchor, position, size);
    return object;
}

// Ties the text to the language as well when it is one of the fixed texts, so callers need no
// second step: "Hero exp" is localised here, while "" and "0" are plain starting values.
engine::Text* FixedLabel(GameObject* parent, const std::string& name, const std::string& text,
                         float size, Color color, engine::Vector2 anchor, engine::Vector2 position,
                         engine::Vector2 box, TextAnchor align = TextAnchor::MiddleCenter) {
    engine::Text* label = WidgetFactory::Label(parent, name, text, size, color, align);
    RectOf(label->Owner())->SetFixed(anchor, position, box);
    LocaliseFixedText(label, text);
    return label;
}

// The size comes from the dialog layout and cannot be chosen by the caller, which keeps the
// buttons on all cards alike.
engine::Button* FixedButton(GameObject* parent, const std::string& name, const std::string& label,
                            engine::Vector2 anchor, engine::Vector2 position,
                            ui::ButtonStyle style = ui::ButtonStyle::Primary) {
    engine::Button* button = WidgetFactory::Button(parent, name, label, style);
    RectOf(button->Owner())->SetFixed(anchor, position, kLayout.dialog.button);
    LocaliseChildLabel(button->Owner(), label);
    return button;
}

// A dimmed full-screen panel with a card in the middle, hidden until the manager shows it.
GameObject* Dialog(GameObject* canvas, const std::string& name, const std::string& title) {
    // Returns the card, not the dimmed panel around it. Content goes on the card, but callers put
    // their view component on card->Parent(), so that showing or hiding the view takes the dimming
    // along with the card. The hiding itself is left to the callers, once their view is filled.
    const ui::Theme& t = ui::Theme::Current();
    engine::Image* dim = WidgetFactory::Panel(canvas, name, t.overlay, 0);
    RectOf(dim->Owner())->Stretch();
    const auto& l = kLayout.dialog;
    engine::Image* card = WidgetFactory::Panel(dim->Owner(), "Card", t.panel, l.radius);
    RectOf(card->Owner())->SetFixed({0.5f, 0.5f}, {0, 0}, l.size);
    FixedLabel(card->Owner(), "Title", title, l.titleSize, t.text, {0.5f, 1}, l.titlePosition,
               l.title);
    return card->Owner();
}

// Needs the pause screen to exist already, as its button opens it. The view receives the toggles
// and the wave label; the wave text starts empty.
void BuildTopBar(GameObject* canvas, GamePlayManager& manager, UIPauseGame* pause) {
    const ui::Theme& t = ui::Theme::Current();
    const auto& l = kLayout.topBar;
    // Across the whole width, whatever the screen's shape: the switches left, pause right.
    GameObject* bar = WidgetFactory::Object(canvas, "TopBar");
    // Anchors on both upper corners make the width follow the canvas. The size delta is then added
    // to that span, so its x of 0 means exactly the full width, and only the height is a real
    // size.
    RectOf(bar)->SetAnchors({0, 1}, {1, 1});
    RectOf(bar)->SetPivot({0.5f, 1});
    RectOf(bar)->SetAnchoredPosition({0, 0});
    RectOf(bar)->SetSizeDelta({0, l.height});
    auto* view = bar->AddComponent<UIGamePlay>();
    engine::Toggle* autoPlay = WidgetFactory::Toggle(bar, "AutoPlay", "Auto");
    RectOf(autoPlay->Owner())->SetFixed({0, 0.5f}, {l.margin, 0}, l.autoPlay);
    LocaliseChildLabel(autoPlay->Owner(), "Auto");
    engine::Toggle* speed = WidgetFactory::Toggle(bar, "SpeedMultiply", "x2");
    LocaliseChildLabel(speed->Owner(), "x2");
    RectOf(speed->Owner())->SetFixed({0, 0.5f}, {l.speedX, 0}, l.speed);
    view->toggleAutoPlay = autoPlay;
    view->toggleSpeedMultiply = speed;
    view->textWave = FixedLabel(bar, "Wave", "", l.waveSize, t.text, {0.5f, 0.5f}, {0, 0}, l.wave);
    engine::Button* pauseButton =
        WidgetFactory::Button(bar, "Pause", "II", ui::ButtonStyle::Secondary);
    RectOf(pauseButton->Owner())->SetFixed({1, 0.5f}, {-l.margin, 0}, l.pause);
    // The click handler keeps a Ref and asks it for the screen at each click, so a pause screen
    // that is gone by then makes the click do nothing instead of using a stale pointer.
    engine::Ref<UIPauseGame> pauseRef(pause);
    pauseButton->OnClick().Add(view, "ShowPause", [pauseRef] {
        if (UIPauseGame* p = pauseRef.Get()) p->Show();
    });
    (void)manager;
}

// Lays the visible action cards out in centred rows that fit the screen's width (one row on a
// wide screen, two or more on a tall one), growing the menu upwards.
class ActionCardRows final : public engine::Component {
public:
    // Aliases of the layout's card numbers, so that the rows drawn here and the room worked out by
    // FieldRoom come from the same values.
    static constexpr float kWidth = kLayout.actionCard.width, kHeight = kLayout.actionCard.height,
                           kGap = kLayout.actionCard.gap, kRowGap = kLayout.actionCard.rowGap;

protected:
    // Collects the cards anew on each call, so a card that was switched on or off since the last
    // one closes or opens its gap without anyone telling this component. Only active children with
    // a UICharacterAction count; anything else placed under the menu keeps its own position.
    void LateUpdate() override {
        engine::RectTransform* menu = RectOf(Owner());
        std::vector<engine::RectTransform*> cards;
        for (GameObject* child : Owner()->Children()) {
            if (child->ActiveSelf() && child->GetComponent<UICharacterAction>() != nullptr)
                cards.push_back(RectOf(child));
        }
        // With no card to show, the menu keeps its last size, and the row arithmetic below can
        // rely on a count of at least one.
        if (cards.empty()) return;
        // One gap is kept free at each side of the screen. The lower limit of one card's width
        // keeps a very narrow parent from giving a width that is too small or negative.
        const float width = std::max(kWidth, menu->ParentRect().width - 2 * kGap);
        // A row of n cards needs n * 180 + (n - 1) * 20 units, which is n * 200 - 20, so adding
        // one gap to the width turns the question into a plain division. A parent 720 wide leaves
        // 680, and 700 / 200 is cut to 3 cards; one 1280 wide leaves 1240 and gives 6.
        const int perRow = std::max(1, static_cast<int>((width + kGap) / (kWidth + kGap)));
        const int count = static_cast<int>(cards.size());
        // Division rounded up, so a partly filled last row counts: 5 cards at 3 per row give (5 +
        // 2) / 3 = 2 rows.
        const int rows = (count + perRow - 1) / perRow;
        // The menu takes the size of the block of cards, less the gap after the last column and
        // the last row. For 5 cards at 3 per row that is 3 * 200 - 20 = 580 by 2 * 108 - 12 = 204.
        menu->SetSizeDelta({static_cast<float>(std::min(perRow, count)) * (kWidth + kGap) - kGap,
                            static_cast<float>(rows) * (kHeight + kRowGap) - kRowGap});
        for (int i = 0; i < count; ++i) {
            const int row = i / perRow, column = i % perRow;
            // The last row may be shorter and is centred by its own count. With 5 cards at 3 per
            // row, the first row lies at -200, 0 and 200, and the second, holding 2 cards, at -100
            // and 100, one step of 108 further down.
            const int inRow = std::min(perRow, count - row * perRow);
            const float x =
                (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * (kWidth + kGap);
            cards[static_cast<size_t>(i)]->SetFixed(
                {0.5f, 1}, {x, -static_cast<float>(row) * (kHeight + kRowGap)}, {kWidth, kHeight});
        }
    }
};

// An action button: a card that lights up in the accent colour while its action is chosen, with
// an icon on the left and the title beside it.
engine::Toggle* ActionCard(GameObject* menu, const std::string& name, float x,
                           engine::Image*& icon) {
    // Turns an ordinary toggle into a card by restyling the children the factory gave it, so it
    // depends on their names: "Box", with "Checkmark" inside it, and "Label". The icon is handed
    // back through the reference parameter, because the attack and the skills fill it differently.
    const ui::Theme& t = ui::Theme::Current();
    const auto& l = kLayout.actionCard;
    engine::Toggle* toggle = WidgetFactory::Toggle(menu, name, "");
    GameObject* object = toggle->Owner();
    // Only a first position; ActionCardRows places the card again as soon as it lays out the menu.
    RectOf(object)->SetFixed({0, 0.5f}, {x, 0}, {l.width, l.height});
    GameObject* box = object->Find("Box");
    RectOf(box)->SetPivot({0.5f, 0.5f});
    RectOf(box)->Stretch();
    GameObject* check = box->Find("Checkmark");
    // Without its tick sprite the checkmark is a plain area, which the accent colour fills.
    // Stretched to 3 units inside the box, it leaves a rim of the card visible around the lit
    // part.
    check->GetComponent<engine::Image>()->SetSprite(engine::Sprite{});
    check->GetComponent<engine::Image>()->SetColor(t.accent);
    RectOf(check)->Stretch(l.checkInset, l.checkInset, l.checkInset, l.checkInset);
    icon = WidgetFactory::Icon(object, "Icon", "", t.panelRaised);
    // The icon lies on top of the toggle, so it must not catch the pointer itself, or a tap on it
    // would not reach the card.
    icon->SetRaycastTarget(false);
    RectOf(icon->Owner())->SetFixed({0, 0.5f}, l.iconPosition, l.icon);
    RectOf(icon->Owner())->SetPivot({0, 0.5f});
    GameObject* label = object->Find("Label");
    // After the icon, so it draws over the card.
    label->SetSiblingIndex(static_cast<int>(object->ChildCount()) - 1);
    RectOf(label)->Stretch(l.labelLeft, l.labelBottom, l.labelRight, l.labelTop);
    engine::Text* text = label->GetComponent<engine::Text>();
    text->SetFontSize(l.labelSize);
    text->SetWrap(true);
    text->SetAlignment(TextAnchor::MiddleLeft);
    return toggle;
}

// Builds the attack card and then the skill cards. That order is also the order of
// manager->uiActions and of the menu's children, from which ActionCardRows fills its rows, so the
// attack comes first on screen.
UICharacterActionManager* BuildActionMenu(GameObject* canvas) {
    const ui::Theme& t = ui::Theme::Current();
    const auto& l = kLayout.actionMenu;
    GameObject* menu = Box(canvas, "ActionMenu", {0.5f, 0}, l.position, l.size);
    auto* manager = menu->AddComponent<UICharacterActionManager>();
    manager->toggleGroup = menu->AddComponent<engine::ToggleGroup>();
    // Each action needs both links: its own toggle, and a place in the manager's list. Going
    // through this one helper keeps a new kind of action from getting only half of them.
    auto addAction = [&](UICharacterAction* action, engine::Toggle* toggle) {
        action->toggle = toggle;
        manager->uiActions.emplace_back(action);
    };
    engine::Image* attackIcon = nullptr;
    engine::Toggle* attack = ActionCard(menu, "Attack", 0, attackIcon);
    // ActionCard leaves the title empty, so the attack's is given here through its fixed text. A
    // skill's label goes to its UISkill instead and has no fixed wording.
    LocaliseFixedText(attack->Owner()->Find("Label")->GetComponent<engine::Text>(), "Attack");
    attackIcon->SetSprite(engine::Sprite::FromGlyph("⚔", t.text));
    attackIcon->SetColor(Color(0.75f, 0.3f, 0.25f));
    addAction(attack->Owner()->AddComponent<UICharacterActionAttack>(), attack);
    for (int i = 0; i < kSkillButtons; ++i) {
        engine::Image* icon = nullptr;
        engine::Toggle* toggle = ActionCard(menu, "Skill" + std::to_string(i),
                                            l.cardStep * static_cast<float>(i + 1), icon);
        GameObject* object = toggle->Owner();
        auto* action = object->AddComponent<UICharacterActionSkill>();
        // The UISkill sits on the same object as the action and writes to the card's own label and
        // icon; the action reaches it through uiSkill.
        auto* skill = object->AddComponent<vantorra::screens::UISkill>();
        skill->textTitle = object->Find("Label")->GetComponent<engine::Text>();
        skill->imageIcon = icon;
        action->uiSkill = skill;
        action->imageRemainsTurnsGage = WidgetFactory::Bar(object, "Gage", 1, t.accent);
        // Bar returns the image of the filled part, whose parent is the bar as a whole. The place
        // must be set on that parent; setting it on the image would move the filling inside its
        // frame.
        RectOf(action->imageRemainsTurnsGage.Get()->Owner()->Parent())
            ->SetFixed({0.5f, 0}, l.gagePosition, l.gage);
        action->textRemainsTurns = FixedLabel(object, "RemainsTurns", "", l.turnsSize, t.highlight,
                                              {1, 1}, l.turnsPosition, l.turns);
        addAction(action, toggle);
    }
    menu->AddComponent<ActionCardRows>();
    // Comes after the loop, when the toggle group and the full action list are in place. The skill
    // info is built last because it is given the finished manager.
    manager->Setup();
    BuildSkillInfo(*manager);
    return manager;
}

UIFriendRequest* BuildFriendRequest(GameObject* canvas) {
    const ui::Theme& t = ui::Theme::Current();
    const auto& l = kLayout.friendRequest;
    GameObject* card = Dialog(canvas, "FriendRequest", "Add your helper as a friend?");
    // The buttons belong to two owners: the one that sends the request is wired to the UIPlayer,
    // the one that closes to this view. Both sit on the card, outside the player's box.
    auto* view = card->Parent()->AddComponent<UIFriendRequest>();
    view->hideOnCreate = true;
    GameObject* playerBox = Box(card, "Player", {0.5f, 0.5f}, l.playerPosition, l.player);
    auto* player = playerBox->AddComponent<vantorra::screens::UIPlayer>();
    player->textProfileName =
        FixedLabel(playerBox, "Name", "", l.nameSize, t.text, {0.5f, 1}, l.namePosition, l.name);
    GameObject* levelBox = Box(playerBox, "Level", {0.5f, 1}, l.levelPosition, l.level);
    auto* level = levelBox->AddComponent<vantorra::screens::UILevel>();
    level->useFormatForInfo = true;  // "Level 8", not a bare number
    level->textLevel =
        FixedLabel(levelBox, "Text", "", l.levelSize, t.mutedText, {0.5f, 0.5f}, {0, 0}, l.level);
    player->uiLevel = level;
    player->textMainCharacter = FixedLabel(playerBox, "Hero", "", l.heroSize, t.mutedText,
                                           {0.5f, 1}, l.heroPosition, l.hero);
    player->buttonFriendRequest =
        FixedButton(card, "FriendRequest", "Send request", {0.5f, 0}, l.request);
    view->buttonClose =
        FixedButton(card, "Close", "Not now", {0.5f, 0}, l.close, ui::ButtonStyle::Secondary);
    view->uiPlayer = player;
    // Hidden only after all parts are wired, as in the other screens here, so the view has its
    // links by the time Hide runs.
    view->Hide();
    return view;
}

UILose* BuildLose(GameObject* canvas) {
    GameObject* card = Dialog(canvas, "Lose", "Defeated");
    // Reason and price start empty and are filled through the view; a lose screen without a
    // special reason therefore shows just the title and buttons, with no gap closed up.
    auto* lose = card->Parent()->AddComponent<UILose>();
    lose->hideOnCreate = true;
    lose->textReason =
        FixedLabel(card, "Reason", "", kLayout.dialog.reasonSize, ui::Theme::Current().mutedText,
                   {0.5f, 0.5f}, kLayout.dialog.reasonPosition, kLayout.dialog.reason);
    lose->textPrice =
        FixedLabel(card, "Price", "", kLayout.dialog.priceSize, ui::Theme::Current().text,
                   {0.5f, 0.5f}, kLayout.dialog.pricePosition, kLayout.dialog.price);
    lose->buttonRevive = FixedButton(card, "Revive", "Revive", {0.5f, 0.5f}, kLayout.dialog.first);
    lose->buttonRestart = FixedButton(card, "Restart", "Restart", {0.5f, 0.5f},
                                      kLayout.dialog.second, ui::ButtonStyle::Secondary);
    lose->buttonGiveUp = FixedButton(card, "GiveUp", "Give up", {0.5f, 0.5f}, kLayout.dialog.third,
                                     ui::ButtonStyle::Danger);
    lose->Hide();
    return lose;
}

UIPauseGame* BuildPause(GameObject* canvas) {
    GameObject* card = Dialog(canvas, "Pause", "Paused");
    auto* pause = card->Parent()->AddComponent<UIPauseGame>();
    pause->hideOnCreate = true;
    const auto& l = kLayout.dialog;
    pause->buttonContinue = FixedButton(card, "Continue", "Continue", {0.5f, 0.5f}, l.first);
    // Uses the same three button places as the lose card, with "Continue" where that one has
    // "Revive", so restart and give up are found at the same spot on both.
    pause->buttonRestart =
        FixedButton(card, "Restart", "Restart", {0.5f, 0.5f}, l.second, ui::ButtonStyle::Secondary);
    pause->buttonGiveUp =
        FixedButton(card, "GiveUp", "Give up", {0.5f, 0.5f}, l.third, ui::ButtonStyle::Danger);
    pause->textPrice = FixedLabel(card, "Price", "", l.priceSize, ui::Theme::Current().text,
                                  {0.5f, 0.5f}, l.pricePosition, l.price);
    engine::Toggle* policy = WidgetFactory::Toggle(card, "SmartAutoPlay", "Smart auto play");
    RectOf(policy->Owner())->SetFixed({0.5f, 0.5f}, l.policyPosition, l.policy);
    LocaliseChildLabel(policy->Owner(), "Smart auto play");
    pause->toggleSmartAutoPlay = policy;
    pause->Hide();
    return pause;
}

// A dropped item on the win screen: its icon with its name under it, small enough for a row of
// them between the rewards and the buttons.
engine::Prefab RewardItemCard() {
    // The builder captures nothing and reads the theme and layout when it runs, so each item takes
    // the theme that is current when its card is made.
    return {"RewardItem", [](GameObject& root) {
                const ui::Theme& t = ui::Theme::Current();
                const auto& l = kLayout.rewardItem;
                RectOf(&root)->SetSizeDelta(l.size);
                // The same 96 by 80 is given as preferred size, for the Row that lines the cards
                // up. With its gap of 8, six cards take 6 * 96 + 5 * 8 = 616 of the list's 640
                // units; a seventh would need 720.
                WidgetFactory::Prefer(&root, l.size.x, l.size.y);
                auto* view = root.AddComponent<vantorra::screens::UIItem>();
                engine::Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                RectOf(icon->Owner())->SetFixed({0.5f, 1}, l.iconPosition, l.icon);
                view->imageIcon = icon;
                view->textTitle = FixedLabel(&root, "Title", "", t.smallSize, t.text, {0.5f, 0},
                                             l.titlePosition, l.title);
                // Item names of any length must fit 96 units on a single short line, so the rest
                // is cut with an ellipsis.
                view->textTitle.Get()->SetEllipsis(true);
                view->displayStats = vantorra::screens::UIItem::DisplayStats::Hidden;
            }};
}

// Fills the win card from top to bottom: rating, player name, experience and currency hang from
// the upper edge, the items from the centre, the star goals and the buttons from the lower edge.
// The amounts start at "0" until the view is given real ones.
UIWin* BuildWin(GameObject* canvas) {
    const ui::Theme& t = ui::Theme::Current();
    const auto& l = kLayout.win;
    GameObject* card = Dialog(canvas, "Win", "Victory");
    auto* win = card->Parent()->AddComponent<UIWin>();
    win->hideOnCreate = true;
    // Three stars under the title, lit up to the battle's rating.
    GameObject* ratingBox = Box(card, "Rating", {0.5f, 1}, l.ratingPosition, l.rating);
    // One animator serves both the stars and the win view: UIRatingStars gets it beside the star
    // images, and the view holds the same one as ratingAnimator. Replacing it means setting both
    // fields.
    auto* ratingAnimator = ratingBox->AddComponent<engine::Animator>();
    ratingAnimator->SetController(UIRatingStars::RatingController());
    auto* stars = ratingBox->AddComponent<UIRatingStars>();
    stars->animator = ratingAnimator;
    for (int i = 0; i < 3; ++i) {
        engine::Image* star =
            WidgetFactory::Icon(ratingBox, "Star" + std::to_string(i), "★", Color::Clear());
        // Offsets of -60, 0 and 60 centre the three stars. They are added to the list from left to
        // right, so index 0 is the leftmost.
        RectOf(star->Owner())
            ->SetFixed({0.5f, 0.5f}, {(static_cast<float>(i) - 1) * l.starStep, 0},
                       {l.star, l.star});
        stars->stars.emplace_back(star);
    }
    win->ratingAnimator = ratingAnimator;
    GameObject* playerBox = Box(card, "Player", {0.5f, 1}, l.playerPosition, l.player);
    auto* player = playerBox->AddComponent<vantorra::screens::UIPlayer>();
    player->textProfileName =
        FixedLabel(playerBox, "Name", "", l.textSize, t.mutedText, {0.5f, 0.5f}, {0, 0}, l.player);
    win->uiPlayer = player;
    FixedLabel(card, "PlayerExpTitle", "Player exp", l.textSize, t.mutedText, {0, 1},
               {l.expTitleX, l.playerExpY}, l.expTitle, TextAnchor::MiddleLeft);
    win->textRewardPlayerExp =
        FixedLabel(card, "PlayerExp", "0", l.textSize, t.text, {0, 1}, {l.expValueX, l.playerExpY},
                   l.expValue, TextAnchor::MiddleLeft);
    FixedLabel(card, "CharacterExpTitle", "Hero exp", l.textSize, t.mutedText, {0, 1},
               {l.expTitleX, l.heroExpY}, l.expTitle, TextAnchor::MiddleLeft);
    win->textRewardCharacterExp =
        FixedLabel(card, "CharacterExp", "0", l.textSize, t.text, {0, 1}, {l.expValueX, l.heroExpY},
                   l.expValue, TextAnchor::MiddleLeft);
    GameObject* currencyBox = Box(card, "Currency", {0, 1}, l.currencyPosition, l.currency);
    auto* currency = currencyBox->AddComponent<vantorra::screens::UICurrency>();
    currency->imageIcon = WidgetFactory::Icon(currencyBox, "Icon", "", t.panelRaised);
    RectOf(currency->imageIcon.Get()->Owner())
        ->SetFixed({0, 0.5f}, l.currencyIconPosition, l.currencyIcon);
    currency->textAmount = FixedLabel(currencyBox, "Amount", "0", l.amountSize, t.text, {0, 0.5f},
                                      l.amountPosition, l.amount, TextAnchor::MiddleLeft);
    win->uiRewardCurrency = currency;
    GameObject* items = Box(card, "Items", {0.5f, 0.5f}, l.itemsPosition, l.items);
    WidgetFactory::Row(items, l.itemGap, 0)->SetChildAlignment(TextAnchor::MiddleCenter);
    win->uiRewardItems = items->AddComponent<vantorra::screens::UIItemList>();
    // The list makes its entries from this template and puts them into the container, which is the
    // very object that carries the Row, so the layout applies to them directly.
    win->uiRewardItems.Get()->itemTemplate = RewardItemCard();
    win->uiRewardItems.Get()->container = items;
    win->textStarGoals = FixedLabel(card, "StarGoals", "", l.goalsSize, t.highlight, {0.5f, 0},
                                    l.goalsPosition, l.goals);
    win->buttonRestart = FixedButton(card, "Restart", "Restart", {0.5f, 0},
                                     {-l.buttonStep, l.buttonsY}, ui::ButtonStyle::Secondary);
    win->buttonGoToManageScene = FixedButton(card, "GoToManageScene", "Home", {0.5f, 0},
                                             {0, l.buttonsY}, ui::ButtonStyle::Secondary);
    win->buttonGoToNextStage =
        FixedButton(card, "GoToNextStage", "Next stage", {0.5f, 0}, {l.buttonStep, l.buttonsY});
    win->Hide();
    return win;
}

// Bright on a dark outline, so each reads on any ground: a plain hit warm white, a critical one
// orange, blocked steel blue, heal green, poison violet, a miss grey.
Color CombatColor(const std::string& kind) {
    // The names must match those given to CombatTextPrefab. "Damage" has no line of its own and
    // takes the last colour, and so would any name not listed.
    if (kind == "Critical") return Color(1, 0.5f, 0.08f);
    if (kind == "Block") return Color(0.62f, 0.76f, 1);
    if (kind == "Heal") return Color(0.35f, 1, 0.45f);
    if (kind == "Poison") return Color(0.82f, 0.45f, 1);
    if (kind == "Miss") return Color(0.78f, 0.78f, 0.8f);
    return Color(1, 0.97f, 0.88f);
}

}  // namespace

// Tells how much of the canvas the screens cover, without building them. It repeats the arithmetic
// of ActionCardRows, so the two must change together, but it counts a full menu of kMenuCards, so
// the room does not vary as cards come and go.
BattleFieldRoom FieldRoom(float canvasWidth) {
    const auto& card = kLayout.actionCard;
    const float width = std::max(card.width, canvasWidth - 2 * card.gap);
    // A canvas 720 wide takes 3 cards per row and one 1280 wide takes 6. Two rows give a bottom of
    // 70 + 2 * 108 - 12 = 274, a single row 70 + 96 = 166.
    const int perRow = std::max(1, static_cast<int>((width + card.gap) / (card.width + card.gap)));
    const int rows = (kMenuCards + perRow - 1) / perRow;
    BattleFieldRoom room;
    // The turn order strip is built directly under the top bar, so both heights add up.
    room.top = kLayout.topBar.height + kTurnOrderStripHeight;
    room.bottom = kLayout.actionMenu.position.y +
                  static_cast<float>(rows) * (card.height + card.rowGap) - card.rowGap;
    room.stats = kLayout.stats.size;
    return room;
}

engine::Prefab CharacterStatsPrefab() {
    engine::Prefab prefab;
    prefab.name = "CharacterStats";
    prefab.build = [](GameObject& root) {
        const ui::Theme& t = ui::Theme::Current();
        const auto& l = kLayout.stats;
        RectOf(&root)->SetSizeDelta(l.size);
        // The pivot in the middle of the lower edge makes the view stand on the point it follows,
        // growing upwards from it and not covering what is below.
        RectOf(&root)->SetPivot({0.5f, 0});
        root.AddComponent<ui::UIFollowWorldObject>();
        auto* stats = root.AddComponent<UICharacterStats>();
        stats->gap = l.gap;
        // A dark card so the numbers read on grass and sand alike; lit while its character acts.
        engine::Image* back =
            WidgetFactory::Panel(&root, "Back", Color(0.06f, 0.07f, 0.1f, 0.72f), l.radius);
        // The three layers are stretched over the whole view and added before the texts, which
        // therefore draw over them. None catches the pointer, so a tap goes through to whatever
        // handles it beneath. The back is always there, while the other two are handed to the
        // stats view as objects it can switch.
        RectOf(back->Owner())->Stretch();
        back->SetRaycastTarget(false);
        stats->imageBack = back;
        engine::Image* selectable = WidgetFactory::Panel(
            &root, "Selectable", Color(1, 0.85f, 0.2f, 0.35f), l.radius);
        RectOf(selectable->Owner())->Stretch();
        selectable->SetRaycastTarget(false);
        stats->selectableObject = selectable->Owner();
        engine::Image* active = WidgetFactory::Panel(&root, "Active", Color::Clear(), l.radius);
        active->SetOutline(t.highlight, l.activeOutline);
        RectOf(active->Owner())->Stretch();
        active->SetRaycastTarget(false);
        stats->activatingObject = active->Owner();
        stats->textTitle = FixedLabel(&root, "Title", "", l.titleSize, t.text, {0, 1},
                                      {l.inset, 0}, l.title, TextAnchor::MiddleLeft);
        stats->textTitle.Get()->SetWrap(false);
        stats->textTitle.Get()->SetEllipsis(true);  // a long name (German, Japanese) is cut short
        stats->textTitle.Get()->SetFontStyle(engine::Text::Style::Bold);
        RectOf(stats->textTitle.Get()->Owner())->SetPivot({0, 1});
        GameObject* levelBox = Box(&root, "Level", {1, 1}, {-l.inset, 0}, l.level);
        RectOf(levelBox)->SetPivot({1, 1});
        auto* level = levelBox->AddComponent<vantorra::screens::UILevel>();
        // The level has a box of its own because UILevel is a component with its own text; only 26
        // units wide, it must neither wrap nor run over the title.
        level->textLevel = FixedLabel(levelBox, "Text", "", l.levelSize, t.mutedText, {0.5f, 0.5f},
                                      {0, 0}, l.level, TextAnchor::MiddleRight);
        level->textLevel.Get()->SetWrap(false);
        level->textLevel.Get()->SetEllipsis(true);
        stats->uiLevel = level;
        stats->imageHpGage = WidgetFactory::Bar(&root, "Hp", 1, t.success);
        // As with the cards' gages, the field holds the filled part and the parent is the whole
        // bar. The hp text is attached to that parent, so it stays centred on the full width and
        // does not shrink with the filling.
        GameObject* bar = stats->imageHpGage.Get()->Owner()->Parent();
        RectOf(bar)->SetFixed({0.5f, 1}, l.hpPosition, l.hp);
        RectOf(bar)->SetPivot({0.5f, 1});
        // The numbers on the bar itself, outlined so they read over the green and the dark part.
        stats->textHpPerMaxHp = FixedLabel(bar, "HpText", "", l.hpSize, Color::White(),
                                           {0.5f, 0.5f}, {0, 0}, l.hp, TextAnchor::MiddleCenter);
        stats->textHpPerMaxHp.Get()->SetWrap(false);
        stats->textHpPerMaxHp.Get()->SetOutline(Color(0, 0, 0, 0.8f), 1);
        // All badges are made up front, a fixed number per character, and added to uiBuffs in
        // order from left to right. The stats view works with these and needs no template for a
        // badge.
        for (int i = 0; i < kBuffViews; ++i) {
            GameObject* box = Box(&root, "Buff" + std::to_string(i), {0, 0},
                                  {l.inset + static_cast<float>(i) * l.buffStep, l.buffY}, l.buff);
            RectOf(box)->SetPivot({0, 0});
            auto* buff = box->AddComponent<UICharacterBuff>();
            buff->imageIcon = WidgetFactory::Icon(box, "Icon", "", t.secondary);
            RectOf(buff->imageIcon.Get()->Owner())->SetFixed({0, 0.5f}, {0, 0}, l.buffIcon);
            RectOf(buff->imageIcon.Get()->Owner())->SetPivot({0, 0.5f});
            buff->textRemainsTurns = FixedLabel(box, "RemainsTurns", "", l.turnsSize, t.text,
                                                {1, 0.5f}, {0, 0}, l.buffTurns,
                                                TextAnchor::MiddleLeft);
            RectOf(buff->textRemainsTurns.Get()->Owner())->SetPivot({1, 0.5f});
            buff->textRemainsTurns.Get()->SetWrap(false);
            buff->imageRemainsTurnsGage = WidgetFactory::Bar(box, "Gage", 0, t.accent);
            RectOf(buff->imageRemainsTurnsGage.Get()->Owner()->Parent())
                ->SetFixed({0.5f, 0}, {0, -2}, l.buffGage);
            stats->uiBuffs.emplace_back(buff);
        }
    };
    return prefab;
}

engine::Prefab CombatTextPrefab(const char* kind) {
    engine::Prefab prefab;
    prefab.name = std::string("CombatText_") + kind;
    // The name is copied into the builder, which runs later, each time a text is made; keeping the
    // bare pointer would require the caller's string to outlive the prefab.
    prefab.build = [k = std::string(kind)](GameObject& root) {
        const auto& l = kLayout.combatText;
        // Names without a line here, which are "Block", "Poison" and "Miss", take the small size
        // of 21. A misspelt name would therefore show up as a small text in the plain hit's
        // colour.
        const float size = k == "Critical"                   ? l.criticalSize
                           : k == "Damage"                   ? l.textSize
                           : k == "Heal"                     ? l.healSize
                                                             : l.smallSize;
        // The width follows the font, 52 units for a plain hit and 72 for a critical one. Longer
        // numbers may run past it, since wrapping is switched off below and would otherwise break
        // them into lines.
        RectOf(&root)->SetSizeDelta({size * 2, l.height});
        // Starting at the chest it follows; the spread keeps it off the bars and the others.
        RectOf(&root)->SetPivot({0.5f, 0.5f});
        root.AddComponent<ui::UIFollowWorldObject>();
        auto* text = root.AddComponent<UICombatText>();
        text->lifeTime = 1;
        text->rise = l.rise;
        text->text = FixedLabel(&root, "Text", "", size, CombatColor(k), {0.5f, 0.5f}, {0, 0},
                                {size * 2, l.height});
        text->text.Get()->SetWrap(false);
        text->text.Get()->SetFontStyle(k == "Critical" ? engine::Text::Style::Bold
                                                       : engine::Text::Style::Normal);
        text->text.Get()->SetOutline(Color(0.05f, 0.04f, 0.06f, 0.9f), l.outline);
    };
    return prefab;
}

void AddBattleScreenTexts() {
    app::TextTable& texts = app::LanguageManager::Texts();
    // try_emplace adds only keys that are not there yet, so wording already in the table stays as
    // it is, and a second call changes none of these entries.
    for (const auto& [key, text] : kFixedTexts) texts.try_emplace(key, text);
    AddDamagePreviewTexts();
    AddSkillInfoTexts();
}

// Builds the canvas from back to front and hands the result to the manager at the end. The order
// of creation is the order of drawing, so a new screen has to be added at the depth where it
// should appear.
void BuildBattleScreens(engine::World& world, GamePlayManager& manager) {
    GameObject* canvas = WidgetFactory::Canvas(world, kBattleCanvasName);
    // Floating views first, so the menus and screens draw over them.
    GameObject* stats = WidgetFactory::Object(canvas, "CharacterStats");
    RectOf(stats)->Stretch();
    stats->AddComponent<BattleStatsViews>();
    GameObject* texts = WidgetFactory::Object(canvas, "CombatTexts");
    RectOf(texts)->Stretch();
    // The spread needs the stats views in order to keep the texts off them, so their container is
    // made first. BattleCombatTexts sits on the same object as the listener that has the manager
    // spawn the texts.
    texts->AddComponent<UICombatTextSpread>()->statsViews = stats;
    texts->AddComponent<BattleCombatTexts>();
    auto* taps = canvas->AddComponent<BattleTapInput>();
    taps->statsContainer = stats;
    taps->combatTextContainer = texts;
    BuildDamagePreview(canvas);
    // Built ahead of the top bar because the bar's pause button needs it. That places it too far
    // back among the canvas's children, which the move to the last index below makes good.
    UIPauseGame* pause = BuildPause(canvas);
    BuildTopBar(canvas, manager, pause);
    BuildTurnOrderStrip(canvas, kLayout.topBar.height);
    UICharacterActionManager* menu = BuildActionMenu(canvas);
    UIFriendRequest* friendRequest = BuildFriendRequest(canvas);
    UIWin* win = BuildWin(canvas);
    UILose* lose = BuildLose(canvas);
    // The pause screen goes over the top bar that opens it.
    canvas->Find("Pause")->SetSiblingIndex(static_cast<int>(canvas->ChildCount()) - 1);

    // From here on the manager can reach the screens: it gets containers and templates for what it
    // makes during the battle, and the finished panels for the rest. All of it is built by now, so
    // the manager is never given a half-wired panel.
    manager.uiCharacterStatsContainer = stats;
    manager.uiCharacterStatsTemplate = CharacterStatsPrefab();
    manager.combatTextContainer = texts;
    // The names passed here choose size and colour inside CombatTextPrefab, so each must stay
    // paired with the field of its own kind.
    manager.combatDamageTemplate = CombatTextPrefab("Damage");
    manager.combatCriticalTemplate = CombatTextPrefab("Critical");
    manager.combatBlockTemplate = CombatTextPrefab("Block");
    manager.combatHealTemplate = CombatTextPrefab("Heal");
    manager.combatPoisonTemplate = CombatTextPrefab("Poison");
    manager.combatMissTemplate = CombatTextPrefab("Miss");
    manager.uiCharacterActionManager.Set(menu);
    manager.uiWin.Set(win);
    manager.uiFriendRequest.Set(friendRequest);
    manager.uiLose.Set(lose);
    manager.uiPauseGame.Set(pause);
}

}  // namespace vantorra::battle::screens
