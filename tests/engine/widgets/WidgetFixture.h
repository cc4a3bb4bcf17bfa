// A world with a 1000x800 screen, one canvas and an event system, plus helpers that press,
// move and release the mouse through the same input queue the window feeds.
#pragma once

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Screen.h"

namespace vantorra::engine::testing {

class WidgetFixture : public ::testing::Test {
protected:
    WidgetFixture() {
        Input::Reset();
        Screen::SetSize(1000, 800);
        canvasObject = world.CreateObject("Canvas");
        RectOf(canvasObject);
        canvas = canvasObject->AddComponent<Canvas>();
        events = EventSystem::Ensure(world);
    }
    ~WidgetFixture() override { Input::Reset(); }

    // A fixed-size box with an image, placed by its lower-left corner in a parent.
    GameObject* Box(const char* name, GameObject* parent, Rect r) {
        GameObject* o = world.CreateObject(name, parent != nullptr ? parent : canvasObject);
        RectOf(o)->SetFixed({0, 0}, {r.x, r.y}, {r.width, r.height});
        o->AddComponent<Image>();
        return o;
    }
    void Frame() { world.Tick(1.0f / 60); }
    void Press(Vector2 p) { Input::Queue({InputEvent::Type::PointerDown, p}); }
    void Move(Vector2 p) { Input::Queue({InputEvent::Type::PointerMove, p}); }
    void Release(Vector2 p) { Input::Queue({InputEvent::Type::PointerUp, p}); }
    void Click(Vector2 p) {
        Press(p);
        Release(p);
        Frame();
    }
    void Type(const std::string& text) {
        InputEvent e{InputEvent::Type::Text};
        e.text = text;
        Input::Queue(e);
        Frame();
    }
    void Key(KeyCode key) {
        InputEvent e{InputEvent::Type::KeyDown};
        e.key = key;
        Input::Queue(e);
        Frame();
    }

    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace vantorra::engine::testing
