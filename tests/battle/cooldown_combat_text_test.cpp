// The cooldown widget (its own cooldown, the global one it sends to its screen, which running
// cooldown a global one replaces) and combat texts (amount, miss text, their own end).
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "localisation/LanguageManager.h"
#include "battle/screens/BattleScreenLayout.h"
#include "battle/screens/CoolDown.h"
#include "battle/screens/UICombatText.h"
#include "engine/World.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::screens {
namespace {

// Two cooldown widgets under one canvas, so that a global cooldown sent by one reaches the other.
// Members are built in the order they are declared: the world must come before the canvas, and the
// canvas before the widgets made on it.
class CoolDownTest : public ::testing::Test {
public:
    CoolDown* Make(engine::GameObject* parent, const std::string& name) {
        engine::Image* image = ui::WidgetFactory::Panel(parent, name, engine::Color(1, 1, 1), 0);
        engine::Image* overlay = ui::WidgetFactory::Panel(image->Owner(), "Overlay",
                                                          engine::Color(0, 0, 0, 0.5f), 0);
        overlay->SetType(engine::Image::Type::Filled);
        auto* cooldown = image->Owner()->AddComponent<CoolDown>();
        // Fill() reads this image's fill amount, which the tests take as the share of the cooldown
        // still left.
        cooldown->overlay = overlay;
        return cooldown;
    }
    // Steps of 0.05 s. The small margin keeps float rounding from adding a step: Seconds(1) is 20
    // ticks, not 21.
    void Seconds(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) world.Tick(0.05f);
    }
    static float Fill(const CoolDown* c) { return c->overlay.Get()->FillAmount(); }

    engine::World world;
    engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "Canvas");
    CoolDown* skill = Make(canvas, "Skill");
    CoolDown* other = Make(canvas, "Other");
};

TEST_F(CoolDownTest, ClickCoolsItselfAndGivesTheScreenAShorterGlobalCooldown) {
    world.Tick(0.05f);
    engine::PointerEventData click;
    skill->OnPointerClick(click);
    Seconds(1);
    // After 1 s the clicked widget has 2 s of 3 left, and the other 0.5 s of a 1.5 s global
    // cooldown. The waits below pass those two ends, at 1.6 s and 3.1 s.
    EXPECT_NEAR(Fill(skill), 2.0f / 3.0f, 0.02f);
    EXPECT_NEAR(Fill(other), 1.0f / 3.0f, 0.04f);
    EXPECT_TRUE(other->IsCoolDown());

    // A second click while cooling changes nothing.
    skill->OnPointerClick(click);
    EXPECT_FLOAT_EQ(skill->coolDownDuration, CoolDown::kClickCoolDown);
    Seconds(0.6f);
    EXPECT_FALSE(other->IsCoolDown());
    EXPECT_FLOAT_EQ(Fill(other), 0);
    Seconds(1.5f);
    EXPECT_FALSE(skill->IsCoolDown());
    EXPECT_FLOAT_EQ(Fill(skill), 0);
}

TEST_F(CoolDownTest, GlobalCooldownReplacesOnlyOneThatWouldEndSooner) {
    world.Tick(0.05f);
    skill->Cooldown(3, 0.5f);  // `other` now cools for 0.5 s
    world.Tick(0.05f);
    other->GlobalCooldown(2);  // 2 s > the ~0.45 s left: replaced
    EXPECT_FLOAT_EQ(other->coolDownDuration, 2);
    skill->GlobalCooldown(1);  // 1 s < the ~2.95 s left: kept
    EXPECT_FLOAT_EQ(skill->coolDownDuration, 3);
}

class CombatTextTest : public testing::BattleTest {};

TEST_F(CombatTextTest, ShowsTheAmountOrTheMissTextAndEndsAfterItsLifeTime) {
    engine::GameObject* container = ui::WidgetFactory::Canvas(world, "Texts");
    engine::GameObject* hit = CombatTextPrefab("Damage").Instantiate(container);
    auto* text = hit->GetComponent<UICombatText>();
    text->SetAmount(12345);
    EXPECT_EQ(text->text.Get()->GetText(), "12,345");
    text->SetText(app::LanguageManager::GetText("TEXT_COMBAT_MISS"));
    EXPECT_EQ(text->text.Get()->GetText(), app::LanguageManager::GetText("TEXT_COMBAT_MISS"));
    // The text destroys its own object, which leaves `hit` dangling; the Ref turns false instead.
    engine::Ref<engine::GameObject> alive(hit);
    // Stops three frames before the life time at 30 frames a second; the six frames after it end
    // three past it, so rounding by a frame does not matter.
    Frames(static_cast<int>(text->lifeTime * 30) - 3);
    EXPECT_TRUE(alive);
    Frames(6);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace vantorra::battle::screens
