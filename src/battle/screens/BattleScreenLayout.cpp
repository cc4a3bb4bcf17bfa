// Building the battle canvas and its templates.
#include "battle/screens/BattleScreenLayout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "localisation/LanguageManager.h"
#include "ui/UILanguageText.h"
#include "battle/GamePlayManager.h"
#include "battle/screens/UICharacterAction.h"
#include "battle/screens/UICharacterStats.h"
#include "battle/screens/UICombatText.h"
#include "battle/screens/UIEndScreens.h"
#include "battle/screens/UIFriendRequest.h"
#include "battle/screens/UIGamePlay.h"
#include "battle/screens/UIRatingStars.h"
#include "battle/screens/UIStatsSpread.h"
#include "battle/screens/UIWin.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "screens/ResourceViews.h"
#include "screens/UIItem.h"
#include "screens/UIPlayer.h"
#include "screens/UISkill.h"
#include "ui/Theme.h"
#include "ui/UIFollowWorldObject.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::screens {

using engine::Color;
using engine::GameObject;
using engine::RectOf;
using engine::TextAnchor;
using ui::WidgetFactory;

namespace {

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
    {"TEXT_SPEED_MULTIPLY", "x2"},
};

// A label whose text is one of the fixed texts follows the language from then on.
void LocaliseFixedText(engine::Text* label, const std::string& english) {
    if (label == nullptr) return;
    for (const auto& [key, text] : kFixedTexts) {
        if (english == text) {
            ui::Localise(label, key, english);
            return;
        }
    }
}

void LocaliseChildLabel(GameObject* object, const std::string& english) {
    if (GameObject* label = object != nullptr ? object->Find("Label") : nullptr)
        LocaliseFixedText(label->GetComponent<engine::Text>(), english);
}

GameObject* Box(GameObject* parent, const std::string& name, engine::Vector2 anchor,
                engine::Vector2 position, engine::Vector2 size) {
    GameObject* object = WidgetFactory::Object(parent, name);
    RectOf(object)->SetFixed(anchor, position, size);
    return object;
}

engine::Text* FixedLabel(GameObject* parent, const std::string& name, const std::string& text,
                         float size, Color color, engine::Vector2 anchor, engine::Vector2 position,
                         engine::Vector2 box, TextAnchor align = TextAnchor::MiddleCenter) {
    engine::Text* label = WidgetFactory::Label(parent, name, text, size, color, align);
    RectOf(label->Owner())->SetFixed(anchor, position, box);
    LocaliseFixedText(label, text);
    return label;
}

engine::Button* FixedButton(GameObject* parent, const std::string& name, const std::string& label,
                            engine::Vector2 anchor, engine::Vector2 position,
                            ui::ButtonStyle style = ui::ButtonStyle::Primary) {
    engine::Button* button = WidgetFactory::Button(parent, name, label, style);
    RectOf(button->Owner())->SetFixed(anchor, position, {220, 56});
    LocaliseChildLabel(button->Owner(), label);
    return button;
}

// A dimmed full-screen panel with a card in the middle, hidden until the manager shows it.
GameObject* Dialog(GameObject* canvas, const std::string& name, const std::string& title) {
    const ui::Theme& t = ui::Theme::Current();
    engine::Image* dim = WidgetFactory::Panel(canvas, name, t.overlay, 0);
    RectOf(dim->Owner())->Stretch();
    engine::Image* card = WidgetFactory::Panel(dim->Owner(), "Card", t.panel, 16);
    RectOf(card->Owner())->SetFixed({0.5f, 0.5f}, {0, 0}, {720, 480});
    FixedLabel(card->Owner(), "Title", title, 40, t.text, {0.5f, 1}, {0, -50}, {600, 60});
    return card->Owner();
}

void BuildTopBar(GameObject* canvas, GamePlayManager& manager, UIPauseGame* pause) {
    const ui::Theme& t = ui::Theme::Current();
    // Across the whole width, whatever the screen's shape: the switches left, pause right.
    GameObject* bar = WidgetFactory::Object(canvas, "TopBar");
    RectOf(bar)->SetAnchors({0, 1}, {1, 1});
    RectOf(bar)->SetPivot({0.5f, 1});
    RectOf(bar)->SetAnchoredPosition({0, 0});
    RectOf(bar)->SetSizeDelta({0, 64});
    auto* view = bar->AddComponent<UIGamePlay>();
    engine::Toggle* autoPlay = WidgetFactory::Toggle(bar, "AutoPlay", "Auto");
    RectOf(autoPlay->Owner())->SetFixed({0, 0.5f}, {20, 0}, {140, 40});
    LocaliseChildLabel(autoPlay->Owner(), "Auto");
    engine::Toggle* speed = WidgetFactory::Toggle(bar, "SpeedMultiply", "x2");
    LocaliseChildLabel(speed->Owner(), "x2");
    RectOf(speed->Owner())->SetFixed({0, 0.5f}, {180, 0}, {120, 40});
    view->toggleAutoPlay = autoPlay;
    view->toggleSpeedMultiply = speed;
    view->textWave = FixedLabel(bar, "Wave", "", 26, t.text, {0.5f, 0.5f}, {0, 0}, {300, 40});
    engine::Button* pauseButton = WidgetFactory::Button(bar, "Pause", "II", ui::ButtonStyle::Secondary);
    RectOf(pauseButton->Owner())->SetFixed({1, 0.5f}, {-20, 0}, {56, 48});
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
    static constexpr float kWidth = 180, kHeight = 96, kGap = 20, kRowGap = 12;

protected:
    void LateUpdate() override {
        engine::RectTransform* menu = RectOf(Owner());
        std::vector<engine::RectTransform*> cards;
        for (GameObject* child : Owner()->Children()) {
            if (child->ActiveSelf() && child->GetComponent<UICharacterAction>() != nullptr)
                cards.push_back(RectOf(child));
        }
        if (cards.empty()) return;
        const float width = std::max(kWidth, menu->ParentRect().width - 2 * kGap);
        const int perRow = std::max(1, static_cast<int>((width + kGap) / (kWidth + kGap)));
        const int count = static_cast<int>(cards.size());
        const int rows = (count + perRow - 1) / perRow;
        menu->SetSizeDelta({static_cast<float>(std::min(perRow, count)) * (kWidth + kGap) - kGap,
                            static_cast<float>(rows) * (kHeight + kRowGap) - kRowGap});
        for (int i = 0; i < count; ++i) {
            const int row = i / perRow, column = i % perRow;
            const int inRow = std::min(perRow, count - row * perRow);
            const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) *
                            (kWidth + kGap);
            cards[static_cast<size_t>(i)]->SetFixed(
                {0.5f, 1}, {x, -static_cast<float>(row) * (kHeight + kRowGap)}, {kWidth, kHeight});
        }
    }
};

// An action button: a card that lights up in the accent colour while its action is chosen, with
// an icon on the left and the title beside it.
engine::Toggle* ActionCard(GameObject* menu, const std::string& name, float x,
                           engine::Image*& icon) {
    const ui::Theme& t = ui::Theme::Current();
    engine::Toggle* toggle = WidgetFactory::Toggle(menu, name, "");
    GameObject* object = toggle->Owner();
    RectOf(object)->SetFixed({0, 0.5f}, {x, 0}, {180, 96});
    GameObject* box = object->Find("Box");
    RectOf(box)->SetPivot({0.5f, 0.5f});
    RectOf(box)->Stretch();
    GameObject* check = box->Find("Checkmark");
    check->GetComponent<engine::Image>()->SetSprite(engine::Sprite{});
    check->GetComponent<engine::Image>()->SetColor(t.accent);
    RectOf(check)->Stretch(3, 3, 3, 3);
    icon = WidgetFactory::Icon(object, "Icon", "", t.panelRaised);
    icon->SetRaycastTarget(false);
    RectOf(icon->Owner())->SetFixed({0, 0.5f}, {10, 4}, {52, 52});
    RectOf(icon->Owner())->SetPivot({0, 0.5f});
    GameObject* label = object->Find("Label");
    // After the icon, so it draws over the card.
    label->SetSiblingIndex(static_cast<int>(object->ChildCount()) - 1);
    RectOf(label)->Stretch(68, 6, 18, 18);
    engine::Text* text = label->GetComponent<engine::Text>();
    text->SetFontSize(19);
    text->SetWrap(true);
    text->SetAlignment(TextAnchor::MiddleLeft);
    return toggle;
}

UICharacterActionManager* BuildActionMenu(GameObject* canvas) {
    const ui::Theme& t = ui::Theme::Current();
    GameObject* menu = Box(canvas, "ActionMenu", {0.5f, 0}, {0, 70}, {980, 110});
    auto* manager = menu->AddComponent<UICharacterActionManager>();
    manager->toggleGroup = menu->AddComponent<engine::ToggleGroup>();
    auto addAction = [&](UICharacterAction* action, engine::Toggle* toggle) {
        action->toggle = toggle;
        manager->uiActions.emplace_back(action);
    };
    engine::Image* attackIcon = nullptr;
    engine::Toggle* attack = ActionCard(menu, "Attack", 0, attackIcon);
    attack->Owner()->Find("Label")->GetComponent<engine::Text>()->SetText("Attack");
    attackIcon->SetSprite(engine::Sprite::FromGlyph("⚔", t.text));
    attackIcon->SetColor(Color(0.75f, 0.3f, 0.25f));
    addAction(attack->Owner()->AddComponent<UICharacterActionAttack>(), attack);
    for (int i = 0; i < kSkillButtons; ++i) {
        engine::Image* icon = nullptr;
        engine::Toggle* toggle =
            ActionCard(menu, "Skill" + std::to_string(i), 200.0f + 200.0f * static_cast<float>(i), icon);
        GameObject* object = toggle->Owner();
        auto* action = object->AddComponent<UICharacterActionSkill>();
        auto* skill = object->AddComponent<vantorra::screens::UISkill>();
        skill->textTitle = object->Find("Label")->GetComponent<engine::Text>();
        skill->imageIcon = icon;
        action->uiSkill = skill;
        action->imageRemainsTurnsGage = WidgetFactory::Bar(object, "Gage", 1, t.accent);
        RectOf(action->imageRemainsTurnsGage.Get()->Owner()->Parent())
            ->SetFixed({0.5f, 0}, {0, 6}, {160, 10});
        action->textRemainsTurns =
            FixedLabel(object, "RemainsTurns", "", 28, t.highlight, {1, 1}, {-8, -6}, {40, 32});
        addAction(action, toggle);
    }
    menu->AddComponent<ActionCardRows>();
    manager->Setup();
    return manager;
}

UIFriendRequest* BuildFriendRequest(GameObject* canvas) {
    const ui::Theme& t = ui::Theme::Current();
    GameObject* card = Dialog(canvas, "FriendRequest", "Add your helper as a friend?");
    auto* view = card->Parent()->AddComponent<UIFriendRequest>();
    view->hideOnCreate = true;
    GameObject* playerBox = Box(card, "Player", {0.5f, 0.5f}, {0, 40}, {600, 120});
    auto* player = playerBox->AddComponent<vantorra::screens::UIPlayer>();
    player->textProfileName =
        FixedLabel(playerBox, "Name", "", 30, t.text, {0.5f, 1}, {0, -10}, {600, 44});
    GameObject* levelBox = Box(playerBox, "Level", {0.5f, 1}, {0, -58}, {300, 32});
    auto* level = levelBox->AddComponent<vantorra::screens::UILevel>();
    level->textLevel = FixedLabel(levelBox, "Text", "", 22, t.mutedText, {0.5f, 0.5f}, {0, 0}, {300, 32});
    player->uiLevel = level;
    player->buttonFriendRequest =
        FixedButton(card, "FriendRequest", "Send request", {0.5f, 0}, {-130, 50});
    view->buttonClose =
        FixedButton(card, "Close", "Not now", {0.5f, 0}, {130, 50}, ui::ButtonStyle::Secondary);
    view->uiPlayer = player;
    view->Hide();
    return view;
}

UILose* BuildLose(GameObject* canvas) {
    GameObject* card = Dialog(canvas, "Lose", "Defeated");
    auto* lose = card->Parent()->AddComponent<UILose>();
    lose->hideOnCreate = true;
    lose->textReason = FixedLabel(card, "Reason", "", 28, ui::Theme::Current().mutedText,
                                  {0.5f, 0.5f}, {0, 115}, {600, 40});
    lose->buttonRevive = FixedButton(card, "Revive", "Revive", {0.5f, 0.5f}, {0, 40});
    lose->buttonRestart = FixedButton(card, "Restart", "Restart", {0.5f, 0.5f}, {0, -30},
                                      ui::ButtonStyle::Secondary);
    lose->buttonGiveUp = FixedButton(card, "GiveUp", "Give up", {0.5f, 0.5f}, {0, -100},
                                     ui::ButtonStyle::Danger);
    lose->Hide();
    return lose;
}

UIPauseGame* BuildPause(GameObject* canvas) {
    GameObject* card = Dialog(canvas, "Pause", "Paused");
    auto* pause = card->Parent()->AddComponent<UIPauseGame>();
    pause->hideOnCreate = true;
    pause->buttonContinue = FixedButton(card, "Continue", "Continue", {0.5f, 0.5f}, {0, 40});
    pause->buttonRestart = FixedButton(card, "Restart", "Restart", {0.5f, 0.5f}, {0, -30},
                                       ui::ButtonStyle::Secondary);
    pause->buttonGiveUp = FixedButton(card, "GiveUp", "Give up", {0.5f, 0.5f}, {0, -100},
                                      ui::ButtonStyle::Danger);
    pause->Hide();
    return pause;
}

// A dropped item on the win screen: its icon with its name under it, small enough for a row of
// them between the rewards and the buttons.
engine::Prefab RewardItemCard() {
    return {"RewardItem", [](GameObject& root) {
                const ui::Theme& t = ui::Theme::Current();
                RectOf(&root)->SetSizeDelta({96, 80});
                WidgetFactory::Prefer(&root, 96, 80);
                auto* view = root.AddComponent<vantorra::screens::UIItem>();
                engine::Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                RectOf(icon->Owner())->SetFixed({0.5f, 1}, {0, -2}, {50, 50});
                view->imageIcon = icon;
                view->textTitle = FixedLabel(&root, "Title", "", t.smallSize, t.text, {0.5f, 0},
                                             {0, 8}, {96, 18});
                view->displayStats = vantorra::screens::UIItem::DisplayStats::Hidden;
            }};
}

UIWin* BuildWin(GameObject* canvas) {
    const ui::Theme& t = ui::Theme::Current();
    GameObject* card = Dialog(canvas, "Win", "Victory");
    auto* win = card->Parent()->AddComponent<UIWin>();
    win->hideOnCreate = true;
    // Three stars under the title, lit up to the battle's rating.
    GameObject* ratingBox = Box(card, "Rating", {0.5f, 1}, {0, -100}, {200, 44});
    auto* ratingAnimator = ratingBox->AddComponent<engine::Animator>();
    ratingAnimator->SetController(UIRatingStars::RatingController());
    auto* stars = ratingBox->AddComponent<UIRatingStars>();
    stars->animator = ratingAnimator;
    for (int i = 0; i < 3; ++i) {
        engine::Image* star = WidgetFactory::Icon(ratingBox, "Star" + std::to_string(i), "★", Color::Clear());
        RectOf(star->Owner())->SetFixed({0.5f, 0.5f}, {(static_cast<float>(i) - 1) * 60, 0}, {56, 56});
        stars->stars.emplace_back(star);
    }
    win->ratingAnimator = ratingAnimator;
    GameObject* playerBox = Box(card, "Player", {0.5f, 1}, {0, -140}, {600, 32});
    auto* player = playerBox->AddComponent<vantorra::screens::UIPlayer>();
    player->textProfileName =
        FixedLabel(playerBox, "Name", "", 22, t.mutedText, {0.5f, 0.5f}, {0, 0}, {600, 32});
    win->uiPlayer = player;
    FixedLabel(card, "PlayerExpTitle", "Player exp", 22, t.mutedText, {0, 1}, {60, -185}, {200, 32},
               TextAnchor::MiddleLeft);
    win->textRewardPlayerExp =
        FixedLabel(card, "PlayerExp", "0", 22, t.text, {0, 1}, {260, -185}, {140, 32}, TextAnchor::MiddleLeft);
    FixedLabel(card, "CharacterExpTitle", "Hero exp", 22, t.mutedText, {0, 1}, {60, -220}, {200, 32},
               TextAnchor::MiddleLeft);
    win->textRewardCharacterExp = FixedLabel(card, "CharacterExp", "0", 22, t.text, {0, 1},
                                             {260, -220}, {140, 32}, TextAnchor::MiddleLeft);
    GameObject* currencyBox = Box(card, "Currency", {0, 1}, {420, -200}, {240, 40});
    auto* currency = currencyBox->AddComponent<vantorra::screens::UICurrency>();
    currency->imageIcon = WidgetFactory::Icon(currencyBox, "Icon", "", t.panelRaised);
    RectOf(currency->imageIcon.Get()->Owner())->SetFixed({0, 0.5f}, {20, 0}, {40, 40});
    currency->textAmount = FixedLabel(currencyBox, "Amount", "0", 26, t.text, {0, 0.5f}, {70, 0},
                                      {160, 40}, TextAnchor::MiddleLeft);
    win->uiRewardCurrency = currency;
    GameObject* items = Box(card, "Items", {0.5f, 0.5f}, {0, -60}, {640, 80});
    WidgetFactory::Row(items, 8, 0)->SetChildAlignment(TextAnchor::MiddleCenter);
    win->uiRewardItems = items->AddComponent<vantorra::screens::UIItemList>();
    win->uiRewardItems.Get()->itemTemplate = RewardItemCard();
    win->uiRewardItems.Get()->container = items;
    win->buttonRestart = FixedButton(card, "Restart", "Restart", {0.5f, 0}, {-230, 40},
                                     ui::ButtonStyle::Secondary);
    win->buttonGoToManageScene =
        FixedButton(card, "GoToManageScene", "Home", {0.5f, 0}, {0, 40}, ui::ButtonStyle::Secondary);
    win->buttonGoToNextStage = FixedButton(card, "GoToNextStage", "Next stage", {0.5f, 0}, {230, 40});
    win->Hide();
    return win;
}

Color CombatColor(const std::string& kind) {
    if (kind == "Critical") return Color(1, 0.55f, 0.1f);
    if (kind == "Block") return Color(0.6f, 0.7f, 0.9f);
    if (kind == "Heal") return Color(0.3f, 0.95f, 0.4f);
    if (kind == "Poison") return Color(0.7f, 0.3f, 0.9f);
    if (kind == "Miss") return Color(0.8f, 0.8f, 0.8f);
    return Color(1, 1, 1);
}

}  // namespace

engine::Prefab CharacterStatsPrefab() {
    engine::Prefab prefab;
    prefab.name = "CharacterStats";
    prefab.build = [](GameObject& root) {
        const ui::Theme& t = ui::Theme::Current();
        RectOf(&root)->SetSizeDelta({140, 64});
        // Standing on the point over the head, so it never covers the figure.
        RectOf(&root)->SetPivot({0.5f, 0});
        root.AddComponent<ui::UIFollowWorldObject>();
        auto* stats = root.AddComponent<UICharacterStats>();
        engine::Image* selectable = WidgetFactory::Panel(&root, "Selectable", Color(1, 0.85f, 0.2f, 0.35f), 8);
        RectOf(selectable->Owner())->Stretch();
        selectable->SetRaycastTarget(false);
        stats->selectableObject = selectable->Owner();
        engine::Text* active = FixedLabel(&root, "Active", "v", 24, t.highlight, {0.5f, 1}, {0, 26}, {40, 28});
        stats->activatingObject = active->Owner();
        stats->textTitle = FixedLabel(&root, "Title", "", 13, t.text, {0, 1}, {0, 0}, {112, 18}, TextAnchor::MiddleLeft);
        stats->textTitle.Get()->SetWrap(false);
        GameObject* levelBox = Box(&root, "Level", {1, 1}, {0, 0}, {30, 18});
        auto* level = levelBox->AddComponent<vantorra::screens::UILevel>();
        level->textLevel = FixedLabel(levelBox, "Text", "", 13, t.mutedText, {0.5f, 0.5f}, {0, 0}, {30, 18}, TextAnchor::MiddleRight);
        stats->uiLevel = level;
        stats->imageHpGage = WidgetFactory::Bar(&root, "Hp", 1, t.success);
        RectOf(stats->imageHpGage.Get()->Owner()->Parent())->SetFixed({0.5f, 1}, {0, -22}, {140, 12});
        stats->textHpPerMaxHp = FixedLabel(&root, "HpText", "", 12, t.text, {0, 1}, {0, -36}, {84, 16}, TextAnchor::MiddleLeft);
        stats->textHpPercent = FixedLabel(&root, "HpPercent", "", 12, t.mutedText, {1, 1}, {0, -36}, {56, 16}, TextAnchor::MiddleRight);
        for (int i = 0; i < kBuffViews; ++i) {
            GameObject* box = Box(&root, "Buff" + std::to_string(i), {0, 0}, {static_cast<float>(i) * 40, -14}, {36, 24});
            auto* buff = box->AddComponent<UICharacterBuff>();
            buff->imageIcon = WidgetFactory::Icon(box, "Icon", "", t.secondary);
            RectOf(buff->imageIcon.Get()->Owner())->Stretch();
            buff->textRemainsTurns = FixedLabel(box, "RemainsTurns", "", 11, t.text, {0.5f, 0.5f}, {0, 0}, {36, 16});
            buff->imageRemainsTurnsGage = WidgetFactory::Bar(box, "Gage", 0, t.accent);
            RectOf(buff->imageRemainsTurnsGage.Get()->Owner()->Parent())->SetFixed({0.5f, 0}, {0, -4}, {36, 4});
            stats->uiBuffs.emplace_back(buff);
        }
    };
    return prefab;
}

engine::Prefab CombatTextPrefab(const char* kind) {
    engine::Prefab prefab;
    prefab.name = std::string("CombatText_") + kind;
    prefab.build = [k = std::string(kind)](GameObject& root) {
        RectOf(&root)->SetSizeDelta({160, 40});
        // Starting a little over the chest it follows, so the number rises clear of the head.
        RectOf(&root)->SetPivot({0.5f, -0.4f});
        root.AddComponent<ui::UIFollowWorldObject>();
        auto* text = root.AddComponent<UICombatText>();
        text->lifeTime = 1;
        text->text = FixedLabel(&root, "Text", "", k == "Critical" ? 34 : 26, CombatColor(k),
                                {0.5f, 0.5f}, {0, 0}, {160, 40});
    };
    return prefab;
}

void AddBattleScreenTexts() {
    app::TextTable& texts = app::LanguageManager::Texts();
    for (const auto& [key, text] : kFixedTexts) texts.try_emplace(key, text);
}

void BuildBattleScreens(engine::World& world, GamePlayManager& manager) {
    GameObject* canvas = WidgetFactory::Canvas(world, kBattleCanvasName);
    // Floating views first, so the menus and screens draw over them.
    GameObject* stats = WidgetFactory::Object(canvas, "CharacterStats");
    RectOf(stats)->Stretch();
    stats->AddComponent<UIStatsSpread>();
    GameObject* texts = WidgetFactory::Object(canvas, "CombatTexts");
    RectOf(texts)->Stretch();
    UIPauseGame* pause = BuildPause(canvas);
    BuildTopBar(canvas, manager, pause);
    UICharacterActionManager* menu = BuildActionMenu(canvas);
    UIFriendRequest* friendRequest = BuildFriendRequest(canvas);
    UIWin* win = BuildWin(canvas);
    UILose* lose = BuildLose(canvas);
    // The pause screen goes over the top bar that opens it.
    canvas->Find("Pause")->SetSiblingIndex(static_cast<int>(canvas->ChildCount()) - 1);

    manager.uiCharacterStatsContainer = stats;
    manager.uiCharacterStatsTemplate = CharacterStatsPrefab();
    manager.combatTextContainer = texts;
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
