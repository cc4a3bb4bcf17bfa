// The skill card over the action menu; see UISkillInfo.h.
#include "battle/screens/UISkillInfo.h"

#include <algorithm>
#include <utility>

#include "battle/CharacterSkill.h"
#include "battle/DamagePreview.h"
#include "battle/screens/UICharacterAction.h"
#include "data/GameDatabase.h"
#include "data/Skill.h"
#include "engine/World.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::screens {

using engine::GameObject;
using engine::RectOf;
using ui::WidgetFactory;

namespace {

// The four lines BuildSkillInfo lays out end at 140 (the last starts at 120 and is 20 high), which
// leaves 10 units under them in the 150-high card. A taller line or a fifth one needs a larger
// kCardSize.
constexpr engine::Vector2 kCardSize{460, 150};
constexpr float kPadding = 14, kAboveMenu = 12, kScreenMargin = 8;
constexpr float kTitleSize = 20, kBodySize = 15, kLineSize = 15;

// The card's texts: key and English.
constexpr std::pair<const char*, const char*> kTexts[] = {
    {"TEXT_SKILL_COOLDOWN", "Cooldown: {0} turns"},
    {"TEXT_SKILL_COOLDOWN_ONE", "Cooldown: 1 turn"},
    {"TEXT_SKILL_NO_COOLDOWN", "No cooldown"},
    {"TEXT_SKILL_READY", "ready"},
    {"TEXT_SKILL_TURNS_LEFT", "{0} turns left"},
    {"TEXT_SKILL_TURN_LEFT", "1 turn left"},
    {"TEXT_SKILL_TARGET_SELF", "Used on: itself"},
    {"TEXT_SKILL_TARGET_ALLY", "Used on: one ally"},
    {"TEXT_SKILL_TARGET_ENEMY", "Used on: one foe"},
    {"TEXT_SKILL_TARGET_ALL", "Used on: anyone"},
    {"TEXT_SKILL_HITS_ALL_FOES", "strikes every foe"},
    {"TEXT_SKILL_STUNS", "stuns"},
    {"TEXT_SKILL_CLEANSES", "cleanses"},
    {"TEXT_SKILL_TAUNTS", "taunts"},
    {"TEXT_SKILL_FRONT_ROW_FIRST", "hits the front row first"},
};

// The language table wins; an empty answer from it falls back to the English in kTexts. A key
// found in neither gives an empty string.
std::string Text(const char* key) {
    std::string text = app::LanguageManager::GetText(key);
    if (!text.empty()) return text;
    // The view compares the characters; comparing the two raw pointers would only compare
    // addresses.
    for (const auto& [k, english] : kTexts)
        if (std::string_view(k) == key) return english;
    return text;
}

bool IsOnOrUnder(const GameObject* object, const GameObject* root) {
    return object != nullptr && root != nullptr && (object == root || object->IsChildOf(root));
}

}  // namespace

// Joins the skill's cooldown with what is left of it. A cooldown of 3 with 2 turns to go reads
// "Cooldown: 3 turns · 2 turns left" in English; a cooldown of 1 with none to go reads "Cooldown:
// 1 turn · ready". A skill without a cooldown returns early, so nothing is said of its readiness.
std::string UISkillInfo::CoolDownText(const CharacterSkill& skill) {
    const int turns = skill.CoolDownTurns();
    if (turns <= 0) return Text("TEXT_SKILL_NO_COOLDOWN");
    std::string line = turns == 1 ? Text("TEXT_SKILL_COOLDOWN_ONE")
                                  : app::CompositeFormat(Text("TEXT_SKILL_COOLDOWN"),
                                                         {app::FormatN0(turns)});
    const int left = skill.RemainsTurns();
    line += " · ";
    if (left <= 0)
        line += Text("TEXT_SKILL_READY");
    else if (left == 1)
        line += Text("TEXT_SKILL_TURN_LEFT");
    else
        line += app::CompositeFormat(Text("TEXT_SKILL_TURNS_LEFT"), {app::FormatN0(left)});
    return line;
}

// Starts with whom the skill may be used on and appends one remark per trait, each with its own
// separator. A skill for one foe with two stunning buffs reads "Used on: one foe · stuns": a trait
// is named once however many buffs carry it.
std::string UISkillInfo::TargetsText(const data::Skill& skill) {
    std::string line;
    // A new usage scope needs its own case here, because the line starts empty and the remarks
    // below begin with a separator.
    switch (skill.usageScope) {
        case data::SkillUsageScope::Self:
            line = Text("TEXT_SKILL_TARGET_SELF");
            break;
        case data::SkillUsageScope::Ally:
            line = Text("TEXT_SKILL_TARGET_ALLY");
            break;
        case data::SkillUsageScope::Enemy:
            line = Text("TEXT_SKILL_TARGET_ENEMY");
            break;
        case data::SkillUsageScope::All:
            line = Text("TEXT_SKILL_TARGET_ALL");
            break;
    }
    const bool everyFoe = std::any_of(skill.attacks.begin(), skill.attacks.end(), [](const auto& a) {
        return a.attackScope == data::AttackScope::AllEnemies;
    });
    if (everyFoe) line += " · " + Text("TEXT_SKILL_HITS_ALL_FOES");
    auto anyBuff = [&](auto test) {
        return std::any_of(skill.buffs.begin(), skill.buffs.end(), test);
    };
    if (anyBuff([](const data::SkillBuff& b) { return b.isStun; }))
        line += " · " + Text("TEXT_SKILL_STUNS");
    // Clearing either good or bad effects is enough for this remark.
    if (anyBuff([](const data::SkillBuff& b) { return b.clearBuffs != 0 || b.clearNerfs != 0; }))
        line += " · " + Text("TEXT_SKILL_CLEANSES");
    if (anyBuff([](const data::SkillBuff& b) { return b.threat > 0; }))
        line += " · " + Text("TEXT_SKILL_TAUNTS");
    // Where the pack weighs the front row above the back, the foes a skill picks at random (and
    // the one an automatic use aims at) come mostly from the front.
    const data::GameDatabase* database = data::GameDatabase::Current();
    // The comparison is strict, so equal weights add no remark, and neither does a missing
    // database.
    const bool frontFirst =
        database != nullptr && database->rows.ThreatOf(data::BattleRow::Front) >
                                   database->rows.ThreatOf(data::BattleRow::Back);
    const bool picksFoes =
        std::any_of(skill.attacks.begin(), skill.attacks.end(), [](const auto& a) {
            // Attacks on every foe are left out whatever count they give, since the row weights
            // cannot change whom they strike.
            return RandomStrikeCount(a.attackScope, 2) > 0 &&
                   a.attackScope != data::AttackScope::AllEnemies;
        });
    if (frontFirst && picksFoes) line += " · " + Text("TEXT_SKILL_FRONT_ROW_FIRST");
    return line;
}

// Finds the button the card should tell, and also keeps the press timer. LateUpdate calls it each
// frame, which is what lets the timer notice a press starting, moving to another button or ending.
UICharacterActionSkill* UISkillInfo::Pointed() {
    const UICharacterActionManager* actions = menu.Get();
    const engine::EventSystem* events = engine::EventSystem::Current();
    if (actions == nullptr || events == nullptr) return nullptr;
    // Unscaled time keeps the hold equally long when the battle's speed is changed.
    const double now = GetWorld().Time().unscaledTime;
    UICharacterActionSkill* hovered = nullptr;
    UICharacterActionSkill* pressing = nullptr;
    for (const auto& ref : actions->UICharacterSkills()) {
        UICharacterActionSkill* button = ref.Get();
        // Passes over buttons that are gone, hidden or hold no skill, so neither a hover nor a
        // press on them opens the card.
        if (button == nullptr || !button->Owner()->ActiveInHierarchy() || button->Skill() == nullptr)
            continue;
        if (IsOnOrUnder(events->Hovered(), button->Owner())) hovered = button;
        if (events->IsPressing(button->Owner())) pressing = button;
    }
    // Any change of pressed button restarts the count, including a slide from one button to the
    // next. A press begun at 10.0 is still too short at 10.3 and counts at 10.5, the limit being
    // 0.45.
    if (pressing != pressed_.Get()) {
        pressed_ = pressing;
        pressedSince_ = now;
    }
    // A long press wins over a hover; until it is long enough, the hovered button is the answer,
    // if there is one.
    if (pressing != nullptr && now - pressedSince_ >= kSkillInfoLongPress) return pressing;
    return hovered;
}

// Only notes the button; the next LateUpdate fills and opens the card. The forced flag then holds
// the card open with no pointer on a button, and a null button drops that hold.
void UISkillInfo::ShowFor(UICharacterActionSkill* button) {
    shown_ = button;
    forced_ = button != nullptr;
}

// Forgetting the pressed button as well makes a press that outlasts the menu count from zero when
// the menu is enabled again.
void UISkillInfo::OnDisable() {
    shown_.Reset();
    pressed_.Reset();
    forced_ = false;
}

// Settles which button to tell, then opens or closes the card, and refills its texts and place
// every frame it is open, so turns left and a moving button stay current.
void UISkillInfo::LateUpdate() {
    UICharacterActionSkill* button = Pointed();
    // A pointed button comes first and also replaces the shown one, so a forced card stays on the
    // last button pointed at.
    if (button == nullptr && forced_) button = shown_.Get();
    // Pointed skips buttons without a skill, but a forced one can lose its skill while it is
    // shown.
    if (button != nullptr && button->Skill() == nullptr) button = nullptr;
    if (button == nullptr) forced_ = false;
    // Stored before the card is checked, so that Shown answers even when there is no card.
    shown_ = button;
    GameObject* box = card.Get();
    if (box == nullptr) return;
    if (box->ActiveSelf() != (button != nullptr)) box->SetActive(button != nullptr);
    if (button == nullptr) return;

    const CharacterSkill& skill = *button->Skill();
    const data::Skill* definition = skill.CastedSkill();
    if (engine::Text* t = textTitle.Get()) t->SetText(definition ? definition->LocalTitle() : "");
    if (engine::Text* t = textDescription.Get())
        t->SetText(definition ? definition->LocalDescription() : "");
    if (engine::Text* t = textCoolDown.Get()) t->SetText(CoolDownText(skill));
    if (engine::Text* t = textTargets.Get()) t->SetText(definition ? TargetsText(*definition) : "");

    // Over the button it tells, kept inside the screen.
    const engine::RectTransform* rect = RectOf(Owner());
    // How far the card's centre may lie from the middle of the parent. With a parent 1280 wide it
    // is 640 - 230 - 8 = 402; a menu at 100 and a button at 350 in it make 450, which is held to
    // 402 and becomes 302 within the menu. In a parent narrower than the card the limit would turn
    // negative and std::clamp would get its bounds reversed, so it stops at 0.
    const float half = rect->ParentRect().width / 2 - kCardSize.x / 2 - kScreenMargin;
    const float x = std::clamp(RectOf(button->Owner())->AnchoredPosition().x +
                                   rect->AnchoredPosition().x,
                               -std::max(0.0f, half), std::max(0.0f, half)) -
                    rect->AnchoredPosition().x;
    RectOf(box)->SetFixed({0.5f, 1}, {x, kAboveMenu}, kCardSize);
    RectOf(box)->SetPivot({0.5f, 0});
}

// Adds the component to the menu's own object and builds the card as a child of it, starting
// closed.
UISkillInfo* BuildSkillInfo(UICharacterActionManager& menu) {
    const ui::Theme& t = ui::Theme::Current();
    GameObject* owner = menu.Owner();
    auto* view = owner->AddComponent<UISkillInfo>();
    view->menu = &menu;
    engine::Image* panel = WidgetFactory::Panel(owner, "SkillInfo", t.panel, t.radius);
    // The card and its texts take no pointer hits; otherwise a card covering a button could take
    // the hover that keeps it open.
    panel->SetRaycastTarget(false);
    panel->SetOutline(t.border, 1);
    GameObject* card = panel->Owner();
    RectOf(card)->SetFixed({0.5f, 1}, {0, kAboveMenu}, kCardSize);
    RectOf(card)->SetPivot({0.5f, 0});
    const float inner = kCardSize.x - 2 * kPadding;
    // Places one text below the card's upper edge: top is the distance down to it. The description
    // starts at 38 and is 58 high, so it ends at 96, just above the cooldown line at 98.
    auto line = [&](const char* name, float size, engine::Color color, float top, float height) {
        engine::Text* text =
            WidgetFactory::Label(card, name, "", size, color, engine::TextAnchor::UpperLeft);
        text->SetRaycastTarget(false);
        text->SetEllipsis(true);
        RectOf(text->Owner())->SetFixed({0.5f, 1}, {0, -top}, {inner, height});
        RectOf(text->Owner())->SetPivot({0.5f, 1});
        return text;
    };
    view->textTitle = line("Title", kTitleSize, t.text, 10, 26);
    view->textTitle.Get()->SetFontStyle(engine::Text::Style::Bold);
    view->textTitle.Get()->SetWrap(false);
    view->textDescription = line("Description", kBodySize, t.mutedText, 38, 58);
    view->textCoolDown = line("CoolDown", kLineSize, t.highlight, 98, 20);
    view->textCoolDown.Get()->SetWrap(false);
    view->textTargets = line("Targets", kLineSize, t.text, 120, 20);
    view->textTargets.Get()->SetWrap(false);
    view->card = card;
    card->SetActive(false);
    return view;
}

// try_emplace leaves a key that is already in the table as it is, so the English never replaces a
// loaded translation.
void AddSkillInfoTexts() {
    app::TextTable& texts = app::LanguageManager::Texts();
    for (const auto& [key, text] : kTexts) texts.try_emplace(key, text);
}

}  // namespace vantorra::battle::screens
