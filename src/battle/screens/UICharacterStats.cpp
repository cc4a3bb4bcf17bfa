// Drawing a character's stats view and its buffs.
#include "battle/screens/UICharacterStats.h"

#include "localisation/TextFormat.h"
#include "battle/BaseCharacterEntity.h"
#include "battle/CharacterEntity.h"
#include "battle/GamePlayManager.h"
#include "data/BaseItem.h"
#include "data/SkillBuff.h"
#include "player/PlayerItem.h"
#include "screens/ResourceViews.h"
#include "screens/ScreenDrawing.h"
#include "ui/UIFollowWorldObject.h"
#include "ui/UIFollowWorldPosition.h"

namespace vantorra::battle::screens {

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
    character_ = character;
}

ui::UIFollowWorldObject* UICharacterStatsGeneric::Follower() {
    if (!follower_) follower_ = Owner()->GetComponent<ui::UIFollowWorldObject>();
    return follower_.Get();
}

void UICharacterStatsGeneric::Start() {
    if (!notFollowCharacter) return;
    if (auto* follower = Follower()) follower->SetEnabled(false);
    if (auto* position = Owner()->GetComponent<ui::UIFollowWorldPosition>()) {
        position->SetEnabled(false);
    }
}

void UICharacterStatsGeneric::Update() {
    BaseCharacterEntity* character = character_.Get();
    if (character == nullptr) return;
    if (!notFollowCharacter) {
        if (auto* follower = Follower()) follower->targetObject = character->UiContainer();
    }
    const float hp = character->Hp();
    const int maxHp = character->MaxHp();
    const float rate = maxHp > 0 ? hp / static_cast<float>(maxHp) : 0;
    vantorra::screens::SetText(textHpPerMaxHp, app::FormatN0(hp) + "/" + app::FormatN0(maxHp));
    vantorra::screens::SetText(textHpPercent, app::FormatN2(rate * 100) + "%");
    if (engine::Image* gage = imageHpGage.Get()) gage->SetFillAmount(rate);
    if (const auto& item = character->Item()) {
        if (const data::BaseItem* definition = item->ItemData()) {
            vantorra::screens::SetText(textTitle, definition->LocalTitle());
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
    vantorra::screens::SetActive(activatingObject, character->IsActiveCharacter());
}

}  // namespace vantorra::battle::screens
