// The on-screen controls that set the virtual inputs: a button, a movement joystick and a swipe
// area. Each takes pointer events from the widget event system.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/widgets/EventHandlers.h"

namespace vantorra::engine {
// Turns pointer presses into named buttons and axes on InputManager. The button passes press and
// release straight on. The joystick and the swipe area instead remember which pointer pressed
// them, read its position in every Update while the drag lasts, and zero their axes on release.
// Both serve one pointer at a time.
class RectTransform;
}  // namespace vantorra::engine

namespace vantorra::app {

class MobileInputButton : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    std::string keyName;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
};

// The whole stick jumps to the point of the press, and the drag is measured from there. Its axes
// carry both direction and strength, from -1 to 1, and releasing it puts knob and base back.
class MobileMovementJoystick : public engine::Component,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler {
public:
    // The drag distance that gives full deflection; values below 1 count as 1.
    int movementRange = 150;
    bool useAxisX = true;
    bool useAxisY = true;
    std::string axisXName = "Horizontal";
    std::string axisYName = "Vertical";
    engine::Ref<engine::RectTransform> movementBackground;
    engine::Ref<engine::RectTransform> movementController;

    bool IsDragging() const { return isDragging_; }
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;

private:
    void MoveKnob(engine::Vector2 position);

    bool isDragging_ = false;
    // Meaningful only while isDragging_ is true.
    int touchId_ = 0;
    engine::Vector2 backgroundOffset_;
    engine::Vector2 defaultControllerPosition_;
    engine::Vector2 startDragPosition_;
};

// Reports the direction of the latest movement, not the distance from the press, so a finger held
// still gives zero on both axes.
class MobileSwipeArea : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    bool useAxisX = true;
    bool useAxisY = true;
    std::string axisXName = "Horizontal";
    std::string axisYName = "Vertical";
    // The two sensitivities weigh the axes against each other before the movement is normalised.
    float xSensitivity = 1;
    float ySensitivity = 1;

    bool IsDragging() const { return isDragging_; }
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Update() override;

private:
    bool isDragging_ = false;
    int touchId_ = 0;
    engine::Vector2 previousTouchPosition_;
};

}  // namespace vantorra::app
