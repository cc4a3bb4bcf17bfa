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

namespace vantorra::engine {
class Camera;
}

namespace vantorra::battle::screens {

// Where a figure shows through `camera`: standing upright on `feet`, `height` world units tall
// at the feet's scale (the figures face the camera, so its tilt does not shorten them) and half
// as wide; in pixels, y up.
engine::Rect FigureScreenRect(const engine::Camera& camera, engine::Vector3 feet, float height);
// How tall a character's figure stands: up to the point its stats view is hung from.
float FigureHeight(const BaseCharacterEntity& character);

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
    // Canvas units between the view and its figure.
    float gap = 4;

    BaseCharacterEntity* Character() const;
    void SetCharacter(BaseCharacterEntity* character) override;
    // Drawn: its character's figure is on the screen (a foe walking in from the edge is not yet).
    bool Shown() const { return shown_; }
    // Under its character's feet rather than over the head.
    bool Below() const { return below_; }
    // Beside its character on the figure's left (a tall screen's left lanes).
    bool Left() const { return left_; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    ui::UIFollowWorldObject* Follower();

private:
    void Place();
    engine::Ref<BaseCharacterEntity> character_;
    engine::Ref<ui::UIFollowWorldObject> follower_;
    bool shown_ = false;
    // Set once the character first stands at its place; it stays set while it runs to strike.
    bool arrived_ = false;
    static constexpr float kArrivedDistance = 0.3f;
    bool below_ = false;
    bool left_ = false;
};

class UICharacterStats final : public UICharacterStatsGeneric {
public:
    engine::Ref<engine::GameObject> selectableObject;
    engine::Ref<engine::GameObject> activatingObject;
    // The card behind the texts, lit while its character acts.
    engine::Ref<engine::Image> imageBack;

protected:
    void Update() override;

private:
    bool wasActive_ = false;
};

}  // namespace vantorra::battle::screens
