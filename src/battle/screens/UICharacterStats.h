// The floating stats view over each battle character (hp, level, buffs, the highlight of a
// character that may be tapped, the active-turn marker) and the buff view inside it.
#pragma once

#include <vector>

#include "battle/BattleScreens.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/UIBase.h"

namespace vantorra::screens {
class UILevel;
}
namespace vantorra::ui {
class UIFollowWorldObject;
}

namespace vantorra::battle {
class BaseCharacterBuff;
class BaseCharacterEntity;
}  // namespace vantorra::battle

namespace vantorra::battle::screens {

class UICharacterBuff final : public ui::UIBase {
public:
    engine::Ref<engine::Text> textRemainsTurns;
    engine::Ref<engine::Image> imageRemainsTurnsGage;
    engine::Ref<engine::Image> imageIcon;

    // The buff `id` of `character`, looked up each frame so a buff that ran out is never read.
    void SetBuff(BaseCharacterEntity* character, const std::string& id);
    BaseCharacterBuff* Buff() const;

protected:
    void Update() override;

private:
    engine::Ref<BaseCharacterEntity> character_;
    std::string id_;
};

class UICharacterStatsGeneric : public ui::UIBase, public ICharacterStatsView {
public:
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Text> textHpPerMaxHp;
    engine::Ref<engine::Text> textHpPercent;
    engine::Ref<engine::Image> imageHpGage;
    engine::Ref<vantorra::screens::UILevel> uiLevel;
    std::vector<engine::Ref<UICharacterBuff>> uiBuffs;
    bool notFollowCharacter = false;

    BaseCharacterEntity* Character() const;
    void SetCharacter(BaseCharacterEntity* character) override;

protected:
    void Start() override;
    void Update() override;
    ui::UIFollowWorldObject* Follower();

private:
    engine::Ref<BaseCharacterEntity> character_;
    engine::Ref<ui::UIFollowWorldObject> follower_;
};

class UICharacterStats final : public UICharacterStatsGeneric {
public:
    engine::Ref<engine::GameObject> selectableObject;
    engine::Ref<engine::GameObject> activatingObject;

protected:
    void Update() override;
};

}  // namespace vantorra::battle::screens
