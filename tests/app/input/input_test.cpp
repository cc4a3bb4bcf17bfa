// Virtual buttons and axes, on-screen controls, key bindings, and the camera behaviours.
#include <gtest/gtest.h>

#include "app/input/FollowCamera.h"
#include "app/input/InputManager.h"
#include "app/input/InputSettingManager.h"
#include "app/input/MobileInput.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Screen.h"

namespace vantorra::app {
namespace {

using namespace engine;

// Feeds virtual buttons, pointer events and key events into the input layer, advances the world by
// frames and reads the result back through InputManager, the controls' transforms or the camera.
// Input state and screen size are static and outlive a test, so SetUp puts them into a known
// state. Frames are counted by the world, so a press or a mouse move takes effect for the
// components only with a tick.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputManager::Reset();
        // Lets the virtual buttons and axes be read on a desktop machine. The key binding test
        // turns it off to reach the device.
        InputManager::useMobileInputOnNonMobile = true;
        Input::Reset();
        Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        InputManager::Reset();
        Input::Reset();
    }
    // Moves the mouse as the window would, for this frame (one move per frame: the input layer
    // takes in queued events once per world frame).
    static void MoveMouse(Vector2 position) {
        InputEvent event;
        event.type = InputEvent::Type::PointerMove;
        event.position = position;
        Input::Queue(event);
        Input::BeginFrame();
    }
    World world_;
};

TEST_F(InputTest, AVirtualPressReadsDownInTheNextFrameOnly) {
    // Nine ticks, so that the press below falls into frame 9 and is read in frame 10.
    for (int frame = 1; frame < 10; ++frame) world_.Tick(0.016f);
    InputManager::SetButtonDown("Fire1");  // during frame 9
    world_.Tick(0.016f);                     // frame 10
    EXPECT_TRUE(InputManager::GetButtonDown("Fire1"));
    EXPECT_TRUE(InputManager::GetButton("Fire1"));
    // If a repeated press renewed the stored frame, it would now be 10 and frame 11 would read as
    // a new press.
    InputManager::SetButtonDown("Fire1");  // held: the first press's frame stays
    world_.Tick(0.016f);
    EXPECT_FALSE(InputManager::GetButtonDown("Fire1"));
    EXPECT_TRUE(InputManager::GetButton("Fire1"));
    InputManager::SetButtonUp("Fire1");
    world_.Tick(0.016f);
    EXPECT_TRUE(InputManager::GetButtonUp("Fire1"));
    EXPECT_FALSE(InputManager::GetButton("Fire1"));
    // Names that were never set read as not pressed, and as 0 for an axis.
    EXPECT_FALSE(InputManager::GetButton("Never") || InputManager::GetButtonDown("Never") ||
                 InputManager::GetButtonUp("Never"));
    EXPECT_EQ(InputManager::GetAxis("Never"), 0.0f);
}

TEST_F(InputTest, SwipeWritesADirectionOfLengthOneOrNothing) {
    auto* swipe = world_.CreateObject("swipe")->AddComponent<MobileSwipeArea>();
    // The mouse already stands at the press point, so the first tick sees no movement and must not
    // divide by a length of zero.
    MoveMouse({100, 100});
    PointerEventData press;
    press.position = {100, 100};
    swipe->OnPointerDown(press);
    world_.Tick(0.016f);  // no movement
    EXPECT_EQ(InputManager::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(InputManager::GetAxis("Vertical"), 0.0f);
    // The movement (300, 0) is scaled to length one and gives (1, 0).
    MoveMouse({400, 100});
    world_.Tick(0.016f);
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Vertical"), 0.0f);
    // About (0, 0.001) since the last frame gives (0, 1): the movement is taken from frame to
    // frame and there is no dead zone.
    MoveMouse({400.0f, 100.001f});
    world_.Tick(0.016f);
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Vertical"), 1.0f) << "however small the movement";
    // Releasing clears the axes at once, without waiting for a tick.
    swipe->OnPointerUp(press);
    EXPECT_EQ(InputManager::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(swipe->IsDragging());
}

TEST_F(InputTest, JoystickAxesStayWithinTheRange) {
    Prefab layout{"Canvas", [](GameObject& root) {
                      root.AddComponent<Canvas>();
                      root.AddComponent<RectTransform>()->Stretch();
                      auto* base = root.GetWorld().CreateObject("Base", &root)->AddComponent<RectTransform>();
                      base->SetFixed({0, 0}, {200, 200}, {120, 120});
                      auto* knob = root.GetWorld().CreateObject("Knob", &root)->AddComponent<RectTransform>();
                      knob->SetFixed({0, 0}, {200, 200}, {50, 50});
                      // Added after the base and the knob exist, so its references are complete
                      // before its Start runs.
                      auto* stick = root.AddComponent<MobileMovementJoystick>();
                      stick->movementBackground = base;
                      stick->movementController = knob;
                      stick->axisXName = "MoveX";
                      stick->axisYName = "MoveY";
                  }};
    GameObject* canvas = layout.Instantiate();
    world_.Tick(0.016f);  // Start remembers the resting knob
    auto* stick = canvas->GetComponent<MobileMovementJoystick>();
    auto* knob = canvas->Find("Knob")->GetComponent<RectTransform>();
    const Vector2 rest = knob->Position();
    PointerEventData press;
    press.position = {300, 300};
    MoveMouse(press.position);
    stick->OnPointerDown(press);
    world_.Tick(0.016f);
    // 300 px to the right over a range of 150 would be 2; the axis stops at 1 and the knob at 300
    // + 150 = 450.
    MoveMouse({600, 300});
    world_.Tick(0.016f);
    EXPECT_FLOAT_EQ(InputManager::GetAxis("MoveX"), 1.0f) << "300 px with a range of 150";
    EXPECT_FLOAT_EQ(InputManager::GetAxis("MoveY"), 0.0f);
    EXPECT_NEAR(knob->Position().x, 450, 1e-3);
    // Measured from the press point (300, 300), not from the last mouse position: 225 - 300 = -75,
    // and -75 / 150 = -0.5.
    MoveMouse({300, 225});
    world_.Tick(0.016f);
    EXPECT_FLOAT_EQ(InputManager::GetAxis("MoveY"), -0.5f);
    // Letting go zeroes the axes and puts the knob back where Start found it, not at the press
    // point.
    stick->OnPointerUp(press);
    EXPECT_EQ(InputManager::GetAxis("MoveX"), 0.0f);
    EXPECT_NEAR(knob->Position().x, rest.x, 1e-3);
    EXPECT_NEAR(knob->Position().y, rest.y, 1e-3);
}

TEST_F(InputTest, BindingsReachTheDeviceKeys) {
    // Buttons are now read from the device through the bindings, not from the virtual buttons.
    InputManager::useMobileInputOnNonMobile = false;
    Prefab bindings{"Input", [](GameObject& root) {
                        root.AddComponent<InputSettingManager>()->settings = {
                            {"Attack", KeyCode::Space}, {"Attack", KeyCode::Enter}};
                    }};
    bindings.Instantiate();
    ASSERT_TRUE(InputManager::HasInputSetting());
    EXPECT_EQ(InputManager::GetInputKeyCode("Attack"), KeyCode::Enter) << "a later entry wins";
    // A name without a binding gives an empty optional, not some default key.
    EXPECT_FALSE(InputManager::GetInputKeyCode("Jump").has_value());
    InputEvent key;
    key.type = InputEvent::Type::KeyDown;
    key.key = KeyCode::Enter;
    Input::Queue(key);
    // A queued key counts only once the input layer has taken it in for the frame.
    Input::BeginFrame();
    EXPECT_TRUE(InputManager::GetButtonDown("Attack"));
    EXPECT_FALSE(InputManager::GetButton("Jump")) << "bindings replace the device's own names";
}

// The viewport keeps the designed shape and is centred. At 2560x720 the screen is twice as wide as
// 16:9, so the width is 0.5 and x is (1 - 0.5) / 2 = 0.25; at 1280x1440 the same holds for height
// and y.
TEST_F(InputTest, ResponsiveCameraLetterboxes) {
    struct Case {
        int width, height;
        Rect viewport;
    };
    // Designed for 16:9.
    const Case cases[] = {
        {2560, 720, {0.25f, 0, 0.5f, 1}},      // twice as wide: the middle half
        {1280, 720, {0, 0, 1, 1}},
        {1280, 1440, {0, 0.25f, 1, 0.5f}},     // twice as tall
    };
    auto* camera = world_.CreateObject("Camera")->AddComponent<Camera>();
    camera->Owner()->AddComponent<ResponsiveCamera>();
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        // The viewport is worked out during the frame, so a new screen size shows only after a
        // tick.
        world_.Tick(0.016f);
        const Rect v = camera->ViewportRect();
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5);
        EXPECT_NEAR(v.width, c.viewport.width, 1e-5);
        EXPECT_NEAR(v.height, c.viewport.height, 1e-5);
    }
}

TEST_F(InputTest, FollowCameraSettlesBehindItsTargetAndLooksAtIt) {
    GameObject* hero = world_.CreateObject("Hero");
    hero->SetPosition({5, 0, 5});
    // Nothing here links the controls to the camera; they find it themselves and move its object.
    auto* controls = world_.CreateObject("Controls")->AddComponent<FollowCameraControls>();
    auto* camera = world_.CreateObject("Camera")->AddComponent<Camera>();
    controls->target = hero;
    controls->startXRotation = 0;
    controls->startZoomDistance = 10;
    controls->damping = 10;
    // Four seconds of frames let the damped motion come to rest. With no tilt and a distance of 10
    // the camera ends at z = 5 - 10 = -5, looking along +z.
    for (int i = 0; i < 200; ++i) world_.Tick(0.02f);
    EXPECT_TRUE(NearlyEqual(camera->Owner()->Position(), {5, 0, -5}, 1e-2f));
    EXPECT_TRUE(NearlyEqual(camera->Owner()->Forward(), {0, 0, 1}, 1e-3f));

    // The axis keeps its value until it is set again, so every frame below zooms.
    InputManager::SetAxis("Mouse ScrollWheel", 1);  // zoom out by zoomSpeed per frame
    controls->limitZoomDistance = true;
    controls->minZoomDistance = 2;
    controls->maxZoomDistance = 12;
    for (int i = 0; i < 5; ++i) world_.Tick(0.02f);
    // From 10 the distance may grow by 2 at most; the limit holds it at 12 while the wheel keeps
    // turning.
    EXPECT_FLOAT_EQ(controls->Follow()->zoomDistance, 12.0f);
}

}  // namespace
}  // namespace vantorra::app
