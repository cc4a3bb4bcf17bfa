// UI benchmark: a list of 1,000 record-bound views. Measures one frame's polling step when no
// record changed (goal: under 1 ms of a 16.7 ms frame) and when every record changed, the same
// frame with an event system idle and with a mouse move (layout and hit test of every row), and
// the offscreen render of one 1280x720 gallery frame. Time per iteration is the cost of a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/Screen.h"
#include "engine/widgets/Text.h"
#include "frontend/OffscreenTarget.h"
#include "scenes/gallery/GalleryScene.h"
#include "ui/UIDataItemList.h"
#include "ui/WidgetFactory.h"

namespace {

using namespace vantorra;

struct Record {
    std::string id;
    int amount = 0;
};
using RecordPtr = std::shared_ptr<const Record>;

class RecordView : public ui::UIDataItem<RecordPtr> {
public:
    engine::Ref<engine::Text> label;
    void UpdateData() override {
        if (label && data) label->SetText(data->id + " x" + std::to_string(data->amount));
    }
    void Clear() override {
        if (label) label->SetText("");
    }
    bool IsEmpty() const override { return !data; }
};
class RecordList : public ui::UIDataItemList<RecordView, RecordPtr> {};

struct ListScene {
    engine::World world;
    RecordList* list = nullptr;
    std::vector<RecordView*> views;

    explicit ListScene(bool withEvents) {
        engine::Screen::SetSize(1280, 720);
        engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "Canvas");
        engine::ScrollRect* scroll = ui::WidgetFactory::ScrollView(canvas, "List");
        engine::RectOf(scroll->Owner())->Stretch(20, 20, 20, 20);
        list = scroll->Owner()->AddComponent<RecordList>();
        list->container = scroll->Content()->Owner();
        list->selectable = true;
        list->itemTemplate = {"Row", [](engine::GameObject& root) {
                                  engine::RectOf(&root)->SetSizeDelta({0, 40});
                                  auto* view = root.AddComponent<RecordView>();
                                  view->label = ui::WidgetFactory::Label(&root, "Label", "", 18,
                                                                         engine::Color::White());
                              }};
        for (int i = 0; i < 1000; ++i) {
            RecordView* view = list->SetListItem("r" + std::to_string(i));
            view->SetData(std::make_shared<const Record>(Record{"r" + std::to_string(i), i}));
            views.push_back(view);
        }
        if (withEvents) engine::EventSystem::Ensure(world);
        world.Tick(1.0f / 60);
    }
};

void BM_PollUnchanged(benchmark::State& state) {
    ListScene scene(false);
    for (auto _ : state) scene.world.Tick(1.0f / 60);
    state.SetLabel("1000 views, no record changed (goal < 1 ms)");
}
BENCHMARK(BM_PollUnchanged)->Unit(benchmark::kMicrosecond);

void BM_PollAllChanged(benchmark::State& state) {
    ListScene scene(false);
    std::vector<RecordPtr> fresh(scene.views.size());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (size_t i = 0; i < fresh.size(); ++i) {
            fresh[i] = std::make_shared<const Record>(Record{"r" + std::to_string(i), round});
        }
        for (size_t i = 0; i < fresh.size(); ++i) scene.views[i]->data = fresh[i];
        state.ResumeTiming();
        scene.world.Tick(1.0f / 60);
    }
    state.SetLabel("1000 views, every record replaced");
}
BENCHMARK(BM_PollAllChanged)->Unit(benchmark::kMicrosecond);

void BM_FrameWithEventSystemUnchanged(benchmark::State& state) {
    ListScene scene(true);
    for (auto _ : state) scene.world.Tick(1.0f / 60);
    state.SetLabel("polling with an event system, no pointer activity");
}
BENCHMARK(BM_FrameWithEventSystemUnchanged)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPointerMove(benchmark::State& state) {
    ListScene scene(true);
    float x = 100;
    for (auto _ : state) {
        x = x > 600 ? 100 : x + 1;
        engine::Input::Queue({engine::InputEvent::Type::PointerMove, {x, 300}});
        scene.world.Tick(1.0f / 60);
    }
    state.SetLabel("a mouse move: layout of 1000 rows and a hover hit test");
}
BENCHMARK(BM_FrameWithPointerMove)->Unit(benchmark::kMicrosecond);

void BM_OffscreenGalleryFrame(benchmark::State& state) {
    engine::World world;
    engine::Screen::SetSize(1280, 720);
    scenes::RegisterGalleryScene(world);
    engine::EventSystem::Ensure(world);
    world.LoadScene(scenes::kGalleryScene);
    world.Tick(1.0f / 60);
    frontend::OffscreenTarget target(1280, 720);
    target.Render(world);  // the font atlas is made on the first frame
    for (auto _ : state) target.Render(world);
    state.SetLabel("gallery, 1280x720, software renderer");
}
BENCHMARK(BM_OffscreenGalleryFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
