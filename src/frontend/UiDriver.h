// UiDriver: works a running world the way a player would, by object path: it clicks, types and
// drags through the input queue and the event system (so a covered or disabled widget behaves as
// it would under a finger), waits frames or game seconds, and checks texts and active flags.
// Scripts (ScriptDriver) and tests use it alike. Every call answers "" on success, else a reason.
//   UiDriver ui(world);
//   ui.Click("Canvas/Dialog/Buttons/Yes");
//   ui.Type("Canvas/Dialog/Input", "Aria");
//   EXPECT_EQ(ui.ExpectText("Canvas/Status", "Hello, Aria"), "");
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace vantorra::engine {
class GameObject;
class World;
}  // namespace vantorra::engine

namespace vantorra::frontend {

class UiDriver {
public:
    explicit UiDriver(engine::World& world, float frameSeconds = 1.0f / 60);

    // Runs after every frame the driver steps (the window presents there).
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    // What else ends the stepping (the window answers "the window was closed" once it is):
    // "" to go on, else the reason.
    void SetHalt(std::function<std::string()> halt) { halt_ = std::move(halt); }
    // Why no more frames are stepped, or "": a stop signal (SIGINT, SIGTERM) or the halt above.
    // Frames() then returns at once and waits end with this reason.
    std::string Halted() const;

    void Frames(int count);
    std::string WaitSeconds(double seconds);
    std::string Click(const std::string& path);
    // Moves the mouse over the widget's centre without pressing (what a hover shows).
    std::string Hover(const std::string& path);
    // Clicks the field to focus it, then types; "\n" in the text presses Enter.
    std::string Type(const std::string& path, const std::string& text);
    // Drags from the widget's centre by (dx, dy) screen pixels, y up.
    std::string Drag(const std::string& path, float dx, float dy);
    std::string ExpectText(const std::string& path, const std::string& expected);
    std::string ExpectActive(const std::string& path, bool active);
    // For lists whose entries are named by record ids a script cannot know: the path of the
    // `index`-th (from 0) active child of the object at `path`, in drawing order.
    std::string NthChild(const std::string& path, int index, std::string& childPath);
    std::string ClickNth(const std::string& path, int index);
    // Clicks the `index`-th (from 0, in drawing order) shown list entry whose record is of the
    // definition `dataId`, wherever a sort has moved it.
    std::string ClickItem(const std::string& dataId, int index);
    // Expects exactly `count` active children under the object at `path`.
    std::string ExpectCount(const std::string& path, int count);
    // The text a script compares: an input field's text, else the object's Text, else the first
    // Text below it.
    static bool ReadText(const engine::GameObject& object, std::string& text);

private:
    std::string Find(const std::string& path, engine::GameObject*& object);
    // The screen point at the centre of a widget that the pointer would reach.
    void BringIntoSight(engine::GameObject& object);
    std::string Reach(const std::string& path, engine::GameObject*& object, engine::Vector2& point,
                      bool forDrag);

    engine::World& world_;
    float frameSeconds_;
    std::function<void()> afterFrame_;
    std::function<std::string()> halt_;
};

}  // namespace vantorra::frontend
