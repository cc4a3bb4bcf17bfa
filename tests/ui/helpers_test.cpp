// Screen helpers: slider switch, window dragging and clamping, world followers, tree helpers.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/widgets/Camera.h"
#include "ui/ToggleSlider.h"
#include "ui/TransformHelpers.h"
#include "ui/UIDraggable.h"
#include "ui/UIFollowWorldObject.h"

namespace vantorra::ui::testing {
namespace {

using HelperTest = UiFixture;

// The three values straddle the threshold: 5 itself already counts as on, 4.99 is off again, and
// 10 is on. The handlers share one list, so the order of the events is checked as well as their
// number.
TEST_F(HelperTest, SliderSwitchTurnsOnFromFive) {
    engine::Slider* slider = WidgetFactory::Slider(canvas, "Switch", 0, 10, 0);
    auto* toggle = slider->Owner()->AddComponent<ToggleSlider>();
    std::vector<std::string> seen;
    toggle->onTurnOn.Add(this, "on", [&] { seen.push_back("on"); });
    toggle->onTurnOff.Add(this, "off", [&] { seen.push_back("off"); });
    Frame();  // subscribes before its first frame
    slider->SetValue(5);
    slider->SetValue(4.99f);
    slider->SetValue(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"on", "off", "on"}));
}

// Holds a draggable 200x100 window whose lower-left corner starts at (400, 300), with a canvas
// group for its fade. Drag plays a whole gesture in one frame; a test that needs to look at the
// window while it is held queues the events itself.
class DragTest : public UiFixture {
protected:
    DragTest() {
        window = WidgetFactory::Panel(canvas, "Window", engine::Color::White(), 0)->Owner();
        engine::RectOf(window)->SetFixed({0, 0}, {400, 300}, {200, 100});
        // A second panel, created later and so in front, gives the window something to be raised
        // above. Alone it would have index 0 whatever the drag did.
        WidgetFactory::Panel(canvas, "Other", engine::Color::White(), 0);
        drag = window->AddComponent<UIDraggable>();
        group = window->AddComponent<engine::CanvasGroup>();
        drag->group = group;
    }
    // Queued events wait for the next frame, which handles press, two moves and release in this
    // order. When Drag returns the gesture is over, so only the released state can be seen.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        using engine::InputEvent;
        engine::Input::Queue({InputEvent::Type::PointerDown, from});
        engine::Input::Queue({InputEvent::Type::PointerMove, from + (to - from) * 0.5f});
        engine::Input::Queue({InputEvent::Type::PointerMove, to});
        engine::Input::Queue({InputEvent::Type::PointerUp, to});
        Frame();
    }
    engine::Rect Where() const { return engine::RectOf(window)->ScreenRect(); }
    engine::GameObject* window = nullptr;
    UIDraggable* drag = nullptr;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(DragTest, ReleasedOffAnEdgeItSnapsBackInside) {
    struct Case {
        engine::Vector2 to;
        engine::Rect expected;
    };
    // Grabbed 10 px right of and 10 px above its lower-left corner; the screen is 1000x800.
    const std::vector<Case> cases = {
        {{5, 350}, {0, 340, 200, 100}},      // off the left edge: x snaps to 0
        {{500, 5}, {490, 0, 200, 100}},      // off the bottom: y snaps to 0
        {{950, 350}, {800, 340, 200, 100}},  // off the right: the right edge at 1000
        {{500, 790}, {490, 700, 200, 100}},  // off the top: the top edge at 800
    };
    for (const auto& c : cases) {
        // Each case needs the window back at its start, since the press at (410, 310) must land on
        // it and give the same 10 px offset.
        engine::RectOf(window)->SetFixed({0, 0}, {400, 300}, {200, 100});
        // The corner lands 10 px left of and below the release point before it is clamped.
        // Released at (950, 350) it would be at (940, 340) with its right edge at 1140, so x goes
        // back to 1000 - 200 = 800 and y stays.
        Drag({410, 310}, c.to);
        EXPECT_EQ(Where(), c.expected) << "dragged to " << c.to.x << "," << c.to.y;
        EXPECT_EQ(group->Alpha(), 1);
    }
}

TEST_F(DragTest, ItFadesWhileDraggedAndComesToTheFront) {
    EXPECT_EQ(window->SiblingIndex(), 1);  // brought to the front when it became active
    // Sent behind the other panel first, so that index 1 after the press and move can only come
    // from the drag.
    window->SetAsFirstSibling();
    using engine::InputEvent;
    engine::Input::Queue({InputEvent::Type::PointerDown, {410, 310}});
    engine::Input::Queue({InputEvent::Type::PointerMove, {460, 310}});
    Frame();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.7f);
    EXPECT_EQ(window->SiblingIndex(), 1);
    // The pointer moved 50 px to the right while holding the window, so its left edge goes from
    // 400 to 450.
    EXPECT_EQ(Where().x, 450);
    engine::Input::Queue({InputEvent::Type::PointerUp, {460, 310}});
    Frame();
    EXPECT_EQ(group->Alpha(), 1);

    drag->keepInScreen = false;
    // The window still lies at x 450, so this press again grabs it 10 px from its left edge.
    // Without clamping it ends at -100 - 10 = -110.
    Drag({460, 310}, {-100, 310});
    EXPECT_EQ(Where().x, -110);
}

TEST_F(HelperTest, FollowersStayHiddenUntilPlacedAndOffScreenWithoutATarget) {
    engine::GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    // Ten units back from the origin, the camera sees a target at the origin in the middle of the
    // screen, at half of 1000x800.
    cameraObject->SetPosition({0, 0, -10});

    engine::GameObject* label = WidgetFactory::Object(canvas, "Label");
    engine::RectOf(label)->SetSizeDelta({10, 10});
    // Kept off until both followers are attached, so that they start together when the label is
    // switched on.
    label->SetActive(false);
    auto* position = label->AddComponent<UIFollowWorldPosition>();
    auto* object = label->AddComponent<UIFollowWorldObject>();
    label->SetActive(true);
    // The label is transparent until its first frame has placed it, so it is not seen at its old
    // position.
    EXPECT_EQ(position->Group()->Alpha(), 0);
    Frame();
    EXPECT_EQ(position->Group()->Alpha(), 1);
    const engine::Vector2 parked = engine::RectOf(label)->Position();
    EXPECT_LT(parked.y, 0);  // far below the screen

    engine::GameObject* hero = world.CreateObject("Hero");
    // The target is set on the object follower alone, and the hero is still at the origin, so one
    // frame must bring the label to (500, 400).
    object->targetObject = hero;
    Frame();
    EXPECT_TRUE(NearlyEqual(engine::Vector3{engine::RectOf(label)->Position().x,
                                            engine::RectOf(label)->Position().y, 0},
                            {500, 400, 0}, 1e-2f));
    hero->SetPosition({0, 1, 0});
    Frame();  // no frame of lag behind the target
    EXPECT_GT(engine::RectOf(label)->Position().y, 400);
}

TEST_F(HelperTest, TreeHelpersRemoveChildrenAndSwitchComponents) {
    engine::GameObject* slot = WidgetFactory::Object(canvas, "Slot");
    for (const char* name : {"a", "b", "c"})
        WidgetFactory::Label(slot, name, name, 10, engine::Color::White());
    engine::GameObject* off =
        WidgetFactory::Label(slot, "off", "", 10, engine::Color::White())->Owner();
    // An inactive child tells the helpers apart: switching components skips it, so its text stays
    // enabled, while removing children must take it as well.
    off->SetActive(false);
    TransformHelpers::EnableComponentsInChildren<engine::Text>(slot, false);
    EXPECT_FALSE(slot->Find("a")->GetComponent<engine::Text>()->Enabled());
    EXPECT_TRUE(off->GetComponent<engine::Text>()->Enabled());
    TransformHelpers::RemoveAllChildren(slot);
    // Children are counted after a frame, so the test does not require them to be gone as soon as
    // the helper returns.
    Frame();
    EXPECT_EQ(slot->ChildCount(), 0u);
}

}  // namespace
}  // namespace vantorra::ui::testing
