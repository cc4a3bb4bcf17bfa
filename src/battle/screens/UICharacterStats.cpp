// Drawing a character's stats view and its buffs.
#include "battle/screens/UICharacterStats.h"

#include <cmath>

#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "battle/BaseCharacterEntity.h"
#include "battle/CharacterEntity.h"
#include "battle/GamePlayManager.h"
#include "data/BaseItem.h"
#include "data/SkillBuff.h"
#include "player/PlayerItem.h"
#include "screens/ResourceViews.h"
#include "screens/ScreenDrawing.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Screen.h"
#include "ui/UIFollowWorldObject.h"
#include "ui/UIFollowWorldPosition.h"

namespace vantorra::battle::screens {

engine::Rect FigureScreenRect(const engine::Camera& camera, engine::Vector3 feet, float height) {
    const engine::Vector3 at = camera.WorldToScreenPoint(feet);
    const engine::Vector3 side = camera.WorldToScreenPoint(feet + camera.Owner()->Right());
    const float perUnit = std::hypot(side.x - at.x, side.y - at.y);
    const float tall = height * perUnit;
    return {at.x - tall / 4, at.y, tall / 2, tall};
}

float FigureHeight(const BaseCharacterEntity& character) {
    const engine::GameObject* head = character.uiContainer.Get();
    const float scale = character.Owner()->LossyScale().y;
    return (head != nullptr ? head->LocalPosition().y : 2.0f) * (scale > 0 ? scale : 1);
}

void UICharacterBuff::SetBuff(BaseCharacterEntity* character, const std::string& id) {
    character_ = character;
    id_ = id;
}

BaseCharacterBuff* UICharacterBuff::Buff() const {
    BaseCharacterEntity* character = character_.Get();
    return character != nullptr ? character->FindBuff(id_) : nullptr;
}

void UICharacterBuff::Update() {
    const BaseCharacterBuff* buff = Buff();
    if (buff == nullptr) return;
    if (const data::BaseSkillBuff* definition = buff->Buff()) {
        vantorra::screens::DrawIcon(imageIcon.Get(), &definition->icon);
    }
    const float remains = buff->GetRemainsDuration();
    if (engine::Text* text = textRemainsTurns.Get()) {
        text->SetText(remains > 0 ? app::FormatN2(remains) : "");
    }
    if (engine::Image* gage = imageRemainsTurnsGage.Get()) {
        gage->SetFillAmount(buff->GetRemainsDurationRate());
    }
}

BaseCharacterEntity* UICharacterStatsGeneric::Character() const { return character_.Get(); }

void UICharacterStatsGeneric::SetCharacter(BaseCharacterEntity* character) {
    if (character != character_.Get()) arrived_ = false;
    character_ = character;
}

ui::UIFollowWorldObject* UICharacterStatsGeneric::Follower() {
    if (!follower_) follower_ = Owner()->GetComponent<ui::UIFollowWorldObject>();
    return follower_.Get();
}

void UICharacterStatsGeneric::Start() {
    // The view hangs itself at its character's place (Place), so the followers stand aside.
    if (auto* follower = Follower()) follower->SetEnabled(false);
    if (auto* position = Owner()->GetComponent<ui::UIFollowWorldPosition>()) {
        position->SetEnabled(false);
    }
    if (notFollowCharacter) {
        shown_ = true;
        if (auto* group = Owner()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
    }
}

void UICharacterStatsGeneric::LateUpdate() {
    if (!notFollowCharacter) Place();
}

// The view hangs at its character's place in the formation, not on the moving body: a hero
// running to strike leaves its bar where the player last read it, and no bar sweeps over
// another. Which side of the figure is fixed by the place. On a wide screen the places of a
// formation nearer the bottom of the screen than its middle carry their views under the feet,
// the others over the head, so the two rows of a side keep their views on the outside and clear
// of each other. On a tall one a side's rows are lanes up the screen, the ranks one behind the
// other, so a view over a head would cover the rank behind: there each lane carries its views
// beside the figures, on its outer side.
void UICharacterStatsGeneric::Place() {
    BaseCharacterEntity* character = character_.Get();
    const engine::Camera* camera = engine::Camera::Main();
    engine::RectTransform* rect = engine::RectOf(Owner());
    if (character == nullptr || camera == nullptr) return;
    const engine::GameObject* home = character->Container();
    const engine::Vector3 place = home != nullptr ? home->Position() : character->Owner()->Position();
    const float height = FigureHeight(*character);
    const engine::Rect figure = FigureScreenRect(*camera, place, height);
    const bool beside = engine::Screen::Height() > engine::Screen::Width();
    if (home != nullptr && home->Parent() != nullptr) {
        const engine::Vector3 middle = camera->WorldToScreenPoint(home->Parent()->Position());
        below_ = !beside && figure.y < middle.y;
        left_ = beside && figure.x + figure.width / 2 < middle.x;
    }
    const float scale = rect->CanvasScale();
    if (beside) {
        rect->SetPivot({left_ ? 1.0f : 0.0f, 0.5f});
        rect->SetPosition({left_ ? figure.x - gap * scale : figure.x + figure.width + gap * scale,
                           figure.y + figure.height / 2});
    } else {
        // Under the feet it keeps off the ring the active character stands on.
        const float under = gap * scale + figure.height * 0.12f;
        rect->SetPivot({0.5f, below_ ? 1.0f : 0.0f});
        rect->SetPosition({figure.x + figure.width / 2,
                           below_ ? figure.y - under : figure.y + figure.height + gap * scale});
    }
    // Shown once the character has first stood at its place (not while it walks in, when the
    // view would wait at a spot the figure has not reached) and while the whole figure is on
    // the screen.
    const engine::Vector3 at = character->Owner()->Position();
    const float dx = at.x - place.x, dz = at.z - place.z;
    if (dx * dx + dz * dz < kArrivedDistance * kArrivedDistance) arrived_ = true;
    const engine::Rect now = FigureScreenRect(*camera, at, height);
    const float width = static_cast<float>(engine::Screen::Width());
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    shown_ = arrived_ && camera->WorldToScreenPoint(at).z > 0 && now.x >= 0 && now.x + now.width <= width &&
             now.y >= 0 && now.y + now.height <= screenHeight;
    if (auto* group = Owner()->GetComponent<engine::CanvasGroup>())
        group->SetAlpha(shown_ ? 1.0f : 0.0f);
}

void UICharacterStatsGeneric::Update() {
    BaseCharacterEntity* character = character_.Get();
    if (character == nullptr) return;
    const float hp = character->Hp();
    const int maxHp = character->MaxHp();
    const float rate = maxHp > 0 ? hp / static_cast<float>(maxHp) : 0;
    vantorra::screens::SetText(textHpPerMaxHp, app::FormatN0(hp) + "/" + app::FormatN0(maxHp));
    vantorra::screens::SetText(textHpPercent, app::FormatN2(rate * 100) + "%");
    if (engine::Image* gage = imageHpGage.Get()) gage->SetFillAmount(rate);
    if (const auto& item = character->Item()) {
        if (const data::BaseItem* definition = item->ItemData()) {
            // A stunned character says so before its name (a long name is cut short, not the
            // word).
            std::string title = definition->LocalTitle();
            if (character->IsStunned()) {
                const std::string stunned = app::LanguageManager::GetText("TEXT_STUNNED");
                title = (stunned.empty() ? "Stunned" : stunned) + " · " + title;
            }
            vantorra::screens::SetText(textTitle, title);
            if (engine::Image* icon = imageIcon.Get()) {
                vantorra::screens::DrawIcon(icon, &definition->icon);
            }
        }
        if (auto* level = uiLevel.Get()) level->SetLevel(*item);
    }
    // Buffs in the character's own order, as many as there are views for.
    const auto& buffs = character->Buffs();
    for (size_t i = 0; i < uiBuffs.size(); ++i) {
        UICharacterBuff* view = uiBuffs[i].Get();
        if (view == nullptr) continue;
        if (i < buffs.size()) {
            view->SetBuff(character, buffs[i].first);
            view->Show();
        } else {
            view->SetBuff(nullptr, "");
            view->Hide();
        }
    }
}

void UICharacterStats::Update() {
    UICharacterStatsGeneric::Update();
    auto* character = dynamic_cast<CharacterEntity*>(Character());
    if (character == nullptr) return;
    // The "tap me" light only while the player picks a target: on auto play nobody taps.
    GamePlayManager* manager = character->Manager();
    const bool playerChooses = manager != nullptr && !manager->IsAutoPlay();
    vantorra::screens::SetActive(selectableObject, character->selectable && playerChooses);
    const bool active = character->IsActiveCharacter();
    vantorra::screens::SetActive(activatingObject, active);
    if (active != wasActive_) {
        wasActive_ = active;
        // Raised over the other views while its character acts, and its card lit.
        if (active && Owner()->Parent() != nullptr)
            Owner()->SetSiblingIndex(static_cast<int>(Owner()->Parent()->ChildCount()) - 1);
        if (engine::Image* back = imageBack.Get())
            back->SetColor(active ? engine::Color(0.13f, 0.16f, 0.26f, 0.92f)
                                  : engine::Color(0.06f, 0.07f, 0.1f, 0.72f));
    }
}

}  // namespace vantorra::battle::screens
