// A world with a 1000x800 screen, a canvas and an event system for the UI framework tests, and a
// record-bound test view that counts its redraws.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/Screen.h"
#include "ui/UIDataItemList.h"
#include "ui/WidgetFactory.h"

namespace vantorra::ui::testing {

struct Record {
    std::string id;
    std::string title;
};
using RecordPtr = std::shared_ptr<const Record>;

class TestView : public UIDataItem<RecordPtr> {
public:
    int draws = 0;
    std::string shown;
    void UpdateData() override {
        ++draws;
        shown = data ? data->title : "";
    }
    void Clear() override { shown.clear(); }
    bool IsEmpty() const override { return !data || data->id.empty(); }
};

class TestList : public UIDataItemList<TestView, RecordPtr> {};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Input::Reset();
        engine::Screen::SetSize(1000, 800);
        canvas = world.CreateObject("Canvas");
        engine::RectOf(canvas);
        canvas->AddComponent<engine::Canvas>();
        engine::EventSystem::Ensure(world);
    }
    ~UiFixture() override { engine::Input::Reset(); }
    void Frame() { world.Tick(1.0f / 60); }

    engine::World world;
    engine::GameObject* canvas = nullptr;
};

}  // namespace vantorra::ui::testing
