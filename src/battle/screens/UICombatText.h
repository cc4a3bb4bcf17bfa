// UICombatText: a floating number over a character (damage, critical, block, heal, poison, miss)
// that rises a little and goes away by itself after its life time. It places itself over the
// body it follows each LateUpdate; UICombatTextSpread then moves it clear of the others.
#pragma once

#include <string>

#include "battle/BattleScreens.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/widgets/Text.h"

namespace vantorra::battle::screens {

class UICombatText final : public engine::Component, public ICombatText {
public:
    float lifeTime = 2;
    // Canvas units it climbs over its life.
    float rise = 36;
    engine::Ref<engine::Text> text;
    // Where the spread put it last frame, in pixels (kept while that spot stays free).
    engine::Vector2 spreadMove;

    int Amount() const { return amount_; }
    void SetAmount(int amount) override;
    void SetText(const std::string& value) override;
    void ShowMiss() override;
    void Follow(engine::GameObject* target) override;
    // Placed over its body at least once, so it shows.
    bool Placed() const { return placed_; }
    // About where its glyphs are drawn, in pixels (the label's rect is sized to the text).
    engine::Rect InkRect() const;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void FitLabel();
    int amount_ = 0;
    float age_ = 0;
    bool placed_ = false;
    engine::Ref<engine::GameObject> target_;
    engine::Vector3 targetPoint_;
    bool haveTarget_ = false;
};

}  // namespace vantorra::battle::screens
