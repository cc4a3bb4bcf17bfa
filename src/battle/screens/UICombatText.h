// UICombatText: a floating number over a character (damage, critical, block, heal, poison, miss)
// that goes away by itself after its life time.
#pragma once

#include <string>

#include "battle/BattleScreens.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/widgets/Text.h"

namespace vantorra::battle::screens {

class UICombatText final : public engine::Component, public ICombatText {
public:
    float lifeTime = 2;
    engine::Ref<engine::Text> text;

    int Amount() const { return amount_; }
    void SetAmount(int amount) override;
    void SetText(const std::string& value) override;
    void Follow(engine::GameObject* target) override;

protected:
    void Start() override;
    void Update() override;

private:
    int amount_ = 0;
    float age_ = 0;
    float startY_ = 0;
};

}  // namespace vantorra::battle::screens
