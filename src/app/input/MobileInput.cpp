// On-screen button, joystick and swipe area.
#include "app/input/MobileInput.h"

#include <algorithm>

#include "app/input/InputManager.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::app {

using engine::Input;
using engine::Vector2;

namespace {

// Where the pointer with that id is now: the touch with that finger id, else the mouse.
Vector2 PointerPosition(int pointerId) {
    if (pointerId != engine::InputEvent::kMousePointer) {
        // The touch is matched by finger id, since its place in the list need not equal that id.
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const engine::Touch touch = Input::GetTouch(i);
            if (touch.fingerId == pointerId) return touch.position;
        }
    }
    return Input::MousePosition();
}

}  // namespace

void MobileInputButton::OnPointerDown(engine::PointerEventData&) {
    InputManager::SetButtonDown(keyName);
}

void MobileInputButton::OnPointerUp(engine::PointerEventData&) { InputManager::SetButtonUp(keyName); }

// Records the resting layout that OnPointerUp restores, so it has to run before the first press
// moves the knob.
void MobileMovementJoystick::Start() {
    engine::RectTransform* knob = movementController.Get();
    if (knob == nullptr) return;
    defaultControllerPosition_ = knob->Position();
    if (engine::RectTransform* base = movementBackground.Get()) {
        // Keeps the base in step with the knob. With the base at (200, 180) and the knob at (200,
        // 200) the offset is (0, -20), so a press at (500, 300) puts the base at (500, 280).
        backgroundOffset_ = base->Position() - knob->Position();
    }
}

void MobileMovementJoystick::MoveKnob(Vector2 position) {
    if (engine::RectTransform* knob = movementController.Get()) knob->SetPosition(position);
}

void MobileMovementJoystick::OnPointerDown(engine::PointerEventData& data) {
    // A second finger is ignored while the first one holds the stick.
    if (isDragging_) return;
    isDragging_ = true;
    touchId_ = data.pointerId;
    MoveKnob(data.position);
    if (engine::RectTransform* base = movementBackground.Get()) {
        base->SetPosition(data.position + backgroundOffset_);
    }
    startDragPosition_ = data.position;
}

void MobileMovementJoystick::Update() {
    if (!isDragging_) return;
    Vector2 offset = PointerPosition(touchId_) - startDragPosition_;
    // The floor of 1 keeps the divisions below away from zero when movementRange is 0 or negative.
    const float range = static_cast<float>(std::max(movementRange, 1));
    // Limits the knob to a circle and keeps its direction. With range 150, an offset of (300, 400)
    // has length 500 and becomes (90, 120), which gives axis values 0.6 and 0.8.
    if (offset.Length() > range) offset = offset / offset.Length() * range;
    // An unused axis is dropped after the circle limit, so the other keeps its limited share, 90
    // of 150 in that example.
    if (!useAxisX) offset.x = 0;
    if (!useAxisY) offset.y = 0;
    MoveKnob(startDragPosition_ + offset);
    if (useAxisX) InputManager::SetAxis(axisXName, offset.x / range);
    if (useAxisY) InputManager::SetAxis(axisYName, offset.y / range);
}

void MobileMovementJoystick::OnPointerUp(engine::PointerEventData& data) {
    // Just the finger that began the drag can end it.
    if (!isDragging_ || data.pointerId != touchId_) return;
    isDragging_ = false;
    MoveKnob(defaultControllerPosition_);
    if (engine::RectTransform* base = movementBackground.Get()) {
        base->SetPosition(defaultControllerPosition_ + backgroundOffset_);
    }
    // Update stops writing the axes once the drag is over, so they are zeroed here.
    if (useAxisX) InputManager::SetAxisZero(axisXName);
    if (useAxisY) InputManager::SetAxisZero(axisYName);
}

void MobileSwipeArea::OnPointerDown(engine::PointerEventData& data) {
    if (isDragging_) return;
    isDragging_ = true;
    touchId_ = data.pointerId;
    // Read through PointerPosition, as Update does, so that the first difference compares
    // positions from the same source.
    previousTouchPosition_ = PointerPosition(touchId_);
}

void MobileSwipeArea::Update() {
    if (!isDragging_) return;
    const Vector2 position = PointerPosition(touchId_);
    Vector2 movement = position - previousTouchPosition_;
    // Scaled before normalising, so the sensitivities turn the direction instead of setting a
    // speed. A movement of (3, 4) with xSensitivity 2 becomes (6, 4) and then about (0.83, 0.55);
    // equal positive values cancel out.
    movement.x *= xSensitivity;
    movement.y *= ySensitivity;
    const float length = movement.Length();
    // Only the direction counts; a standstill is no direction at all.
    movement = length < 0.00001f ? Vector2{} : movement / length;
    if (useAxisX) InputManager::SetAxis(axisXName, movement.x);
    if (useAxisY) InputManager::SetAxis(axisYName, movement.y);
    // Stored last, so each Update measures the movement since the one before, not since the press.
    previousTouchPosition_ = position;
}

void MobileSwipeArea::OnPointerUp(engine::PointerEventData& data) {
    if (!isDragging_ || data.pointerId != touchId_) return;
    isDragging_ = false;
    if (useAxisX) InputManager::SetAxisZero(axisXName);
    if (useAxisY) InputManager::SetAxisZero(axisYName);
}

}  // namespace vantorra::app
