// Toggles with and without groups, and sliders (range, whole numbers, pointer).
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"

namespace vantorra::engine::testing {
namespace {

// Drives toggles and sliders through simulated clicks and pointer moves, and checks both the final
// state and the exact sequence of change events. The toggle tests share a log in the fixture that
// MakeToggle's listeners write to, so one comparison covers which toggle changed, in which
// direction and in what order. The slider test collects its values in a local list in the same
// way.
class ToggleTest : public WidgetFixture {
protected:
    // Places a 50 by 50 toggle at x on the bottom edge and logs its changes as x followed by + or
    // -, such as "100+". The listener is added last, so nothing that happens during the setup is
    // logged.
    Toggle* MakeToggle(float x, ToggleGroup* group) {
        GameObject* o = Box("toggle", nullptr, {x, 0, 50, 50});
        auto* toggle = o->AddComponent<Toggle>();
        toggle->SetCheckmark(world.CreateObject("Checkmark", o));
        toggle->SetGroup(group);
        toggle->OnValueChanged().Add(this, "log", [this, x](bool on) {
            changes.push_back(std::to_string(static_cast<int>(x)) + (on ? "+" : "-"));
        });
        return toggle;
    }
    // Events in the order they were raised, over all toggles of the test.
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, AGroupKeepsOneOnUnlessItAllowsAllOff) {
    auto* group = world.CreateObject("group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle(0, group);
    Toggle* b = MakeToggle(100, group);
    Frame();  // the group turns its first toggle on before its first frame
    EXPECT_TRUE(a->IsOn());
    EXPECT_TRUE(a->Checkmark()->ActiveSelf());
    Click({110, 10});
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->Checkmark()->ActiveSelf());
    Click({110, 10});  // the last one on stays on
    EXPECT_TRUE(b->IsOn());
    // The toggle that goes off reports before the one that goes on. The second click on b adds no
    // entry, since a refused change raises no event.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "100+"}));

    group->SetAllowSwitchOff(true);
    Click({110, 10});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, WithoutAGroupItFlipsAndSilentSetsRaiseNothing) {
    Toggle* t = MakeToggle(0, nullptr);
    Click({10, 10});
    Click({10, 10});
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->IsOn());
    // The two clicks give one entry each. The silent set leaves the toggle on but adds no "0+",
    // which is what lets code update a toggle without triggering its listeners.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-"}));
}

using SliderTest = WidgetFixture;

TEST_F(SliderTest, ValueIsClampedRoundedAndFollowsThePointer) {
    GameObject* o = Box("slider", nullptr, {100, 0, 200, 20});
    auto* slider = o->AddComponent<Slider>();
    GameObject* fill = world.CreateObject("Fill", o);
    RectOf(fill)->Stretch();
    slider->SetFillRect(RectOf(fill));
    std::vector<float> seen;
    slider->OnValueChanged().Add(this, "log", [&](float v) { seen.push_back(v); });

    slider->SetRange(0, 10);
    slider->SetValue(42);
    EXPECT_EQ(slider->Value(), 10);
    // NaN fails every ordered comparison, so a plain clamp to 0 and 10 would let it through. It
    // has to be turned away separately.
    slider->SetValue(std::nanf(""));  // ignored, not stored
    EXPECT_EQ(slider->Value(), 10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->Value(), 3);
    // The fill shows the value as its right anchor: (3 - 0) / (10 - 0) = 0.3 of the slider's
    // width.
    EXPECT_FLOAT_EQ(RectOf(fill)->AnchorMax().x, 0.3f);

    // The slider spans x 100 to 300, so 150 is (150 - 100) / 200 = 0.25 of the range. The value is
    // already 3, so the press must raise no event.
    Press({150, 10});  // a quarter of the way along: 2.5 rounds to 3, no change
    Move({250, 10});   // three quarters, no threshold for sliders
    Release({250, 10});
    Frame();
    EXPECT_EQ(seen, (std::vector<float>{10, 3, 8}));
    EXPECT_EQ(slider->Value(), 8);  // 7.5 rounds to 8
}

}  // namespace
}  // namespace vantorra::engine::testing
