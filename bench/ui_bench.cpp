// UI benchmark: a list of 1,000 record-bound views. Measures one frame's polling step when no
// record changed (goal: under 1 ms of a 16.7 ms frame) and when every record changed, the same
// frame with an event system idle and with a mouse move (layout and hit test of every row), and
// the offscreen render of one 1280x720 gallery frame. Time per iteration is the cost of a frame.
// The inventory figures use the shipped content and the management screens' own item cards: a
// player owning 1,000 heroes and equipment pieces, some in formations and some equipped; one frame
// with nothing changing and one right after a service result updated 10 items (goal: under 2 ms a
// frame, all views polling), and opening the inventory (goal: under 50 ms). They are measured on
// the inventory screen alone and in the whole manage scene (header, tab bar, every panel built,
// the banner), reached the way a new player reaches it.
// `--items N` adds the large inventory: opening it and one unchanged frame with N and with 2N
// owned items (goals at N = 10,000: open at most 50 ms, at 2N at most 2.2 times that; a frame
// under 2 ms, at 2N at most 2.2 times the N figure), and prints the figures and the ratios of 2N
// to N after the run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "localisation/LanguageManager.h"
#include "app/routing/ServiceResultRouting.h"
#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/loader/ContentDirectory.h"
#include "data/loader/ContentLoader.h"
#include "engine/Log.h"
#include "engine/Device.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/ViewportCulling.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerTables.h"
#include "scenes/app/GameLanguages.h"
#include "scenes/app/GameScenes.h"
#include "screens/ScreenTemplates.h"
#include "screens/UIItemSelection.h"
#include "service/rules/RulesGameService.h"
#include "app/GameInstance.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/Screen.h"
#include "engine/widgets/Text.h"
#include "frontend/HeadlessRunner.h"
#include "frontend/OffscreenTarget.h"
#include "scenes/gallery/GalleryScene.h"
#include "ui/UIDataItemList.h"
#include "ui/WidgetFactory.h"

namespace {

using namespace vantorra;

// The record behind one row. Rows hold it as a pointer to const, so a change is made by putting a
// new Record in place of the old one, not by editing it.
struct Record {
    std::string id;
    int amount = 0;
};
using RecordPtr = std::shared_ptr<const Record>;

// One row bound to a Record. UpdateData turns the record into the label's text, so a record with
// id "r7" and amount 3 reads "r7 x3".
class RecordView : public ui::UIDataItem<RecordPtr> {
public:
    engine::Ref<engine::Text> label;
    void UpdateData() override {
        // A view can exist before it has a label or a record: SetListItem hands one back before
        // SetData is called on it, so both are tested here.
        if (label && data) label->SetText(data->id + " x" + std::to_string(data->amount));
    }
    void Clear() override {
        if (label) label->SetText("");
    }
    // A view without a record counts as empty. A record with amount 0 does not, because only the
    // pointer is tested.
    bool IsEmpty() const override { return !data; }
};
// Names the list for this row and record type, so that it can be attached with AddComponent like
// other components.
class RecordList : public ui::UIDataItemList<RecordView, RecordPtr> {};

// The plain list the first four benchmarks share: a canvas, a stretched scroll view and rows keyed
// "r0", "r1" and so on. The views point at components that live in the world, so they are usable
// only as long as this struct is.
struct ListScene {
    engine::World world;
    RecordList* list = nullptr;
    std::vector<RecordView*> views;

    explicit ListScene(bool withEvents) {
        // The screen size is a static setting, not part of the world, so each scene here sets
        // 1280x720 itself instead of relying on what the previous benchmark left.
        engine::Screen::SetSize(1280, 720);
        engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "Canvas");
        engine::ScrollRect* scroll = ui::WidgetFactory::ScrollView(canvas, "List");
        engine::RectOf(scroll->Owner())->Stretch(20, 20, 20, 20);
        list = scroll->Owner()->AddComponent<RecordList>();
        // Rows go under the scroll view's content object, while the list component itself sits on
        // the scroll view's owner.
        list->container = scroll->Content()->Owner();
        list->selectable = true;
        // The template is a name and a function that furnishes an empty object as a row: 40 units
        // high, with a view and the label that view writes to. The label has to be assigned here,
        // since UpdateData does nothing without it.
        list->itemTemplate = {"Row", [](engine::GameObject& root) {
                                  engine::RectOf(&root)->SetSizeDelta({0, 40});
                                  auto* view = root.AddComponent<RecordView>();
                                  view->label = ui::WidgetFactory::Label(&root, "Label", "", 18,
                                                                         engine::Color::White());
                              }};
        for (int i = 0; i < 1500; ++i) {
            RecordView* view = list->SetListItem("r" + std::to_string(i));
            // The row's key and the record's id are the same string, and the amount is the row's
            // index, so row 5 starts as "r5 x5".
            view->SetData(std::make_shared<const Record>(Record{"r" + std::to_string(i), i}));
            views.push_back(view);
        }
        // The event system is optional so that the same rows can be timed with and without it. The
        // difference between the two unchanged-frame figures is then its idle cost.
        if (withEvents) engine::EventSystem::Ensure(world);
        // One frame is run here, outside any timed loop, so that the work of the first frame after
        // building the rows does not land in the first measured iteration.
        world.Tick(1.0f / 60);
    }
};

void BM_PollUnchanged(benchmark::State& state) {
    ListScene scene(false);
    for (auto _ : state) scene.world.Tick(1.0f / 60);
    state.SetLabel("1000 views, no record changed (goal < 1 ms)");
}
BENCHMARK(BM_PollUnchanged)->Unit(benchmark::kMicrosecond);

// Times a frame in which each view finds a different record from the one it had. The new records
// are built and assigned with the clock stopped, which leaves only the Tick in the figure.
void BM_PollAllChanged(benchmark::State& state) {
    ListScene scene(false);
    std::vector<RecordPtr> fresh(scene.views.size());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The round becomes the amount in each new record, so the texts differ from one iteration
        // to the next: row 5 reads "r5 x1", then "r5 x2". With a constant amount, later rounds
        // would set a text the label already has.
        ++round;
        for (size_t i = 0; i < fresh.size(); ++i) {
            fresh[i] = std::make_shared<const Record>(Record{"r" + std::to_string(i), round});
        }
        // The field is assigned directly, without SetData, so that noticing the new record is left
        // to the polling inside the timed Tick.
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

// Queues one pointer move per frame and times the Tick that handles it.
void BM_FrameWithPointerMove(benchmark::State& state) {
    ListScene scene(true);
    float x = 100;
    for (auto _ : state) {
        // The pointer steps one unit right each frame, from 101 up to 601, then jumps back to 100.
        // The position therefore differs on each frame, and the height of 300 keeps the path on
        // one horizontal line across the list.
        x = x > 600 ? 100 : x + 1;
        engine::Input::Queue({engine::InputEvent::Type::PointerMove, {x, 300}});
        scene.world.Tick(1.0f / 60);
    }
    state.SetLabel("a mouse move: layout of 1000 rows and a hover hit test");
}
BENCHMARK(BM_FrameWithPointerMove)->Unit(benchmark::kMicrosecond);

// Times Render alone. The world is ticked once before the loop and not again, so each iteration
// draws the same state of the gallery.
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

// The shipped content, loaded once for every inventory figure.
const data::GameDatabase& Content() {
    // A function-local static is initialised on the first call and kept until the process ends, so
    // the reference returned below stays valid for each benchmark that uses it.
    static const std::unique_ptr<data::GameDatabase> database = [] {
        // The error-code overload of read_symlink returns an empty path on failure instead of
        // throwing. The content directory is looked up from the path of the running executable,
        // not from the working directory.
        std::error_code code;
        auto loaded = data::loader::LoadContentPack(data::loader::DefaultContentDirectory(
            std::filesystem::read_symlink("/proc/self/exe", code)));
        // The inventory figures mean nothing without content, so a failed load ends the whole
        // process with status 1 instead of skipping one benchmark.
        if (!loaded.Ok()) {
            std::fprintf(stderr, "the content pack did not load\n");
            std::exit(1);
        }
        // The database is a member of the result, and a member is not moved implicitly on return,
        // so the move has to be written out to hand over the unique pointer.
        return std::move(loaded.database);
    }();
    return *database;
}

// A player owning `count` items, two heroes to every equipment piece (1,000 heroes and 500 pieces
// by default): the first heroes fill a formation's slots, every other equipment piece is worn by
// a hero.
struct OwnedItems {
    // The same item objects that are put in the player table, in creation order. Item i has the id
    // "item-i", which lets a benchmark pick heroes by index.
    std::vector<std::shared_ptr<player::PlayerItem>> items;

    explicit OwnedItems(int count = 1500) {
        const data::GameDatabase& database = Content();
        // The current database and the player tables are shared by the whole process. They are set
        // and emptied here first, so that items from an earlier benchmark do not add to this one's
        // count.
        data::GameDatabase::SetCurrent(&database);
        player::ClearAllPlayerData();
        auto me = std::make_shared<player::Player>();
        me->SetId("bench-player");
        me->SetProfileName("Bench");
        player::Player::SetCurrentPlayer(me);
        std::vector<std::string> heroes, gear;
        for (const auto& [id, item] : database.Items()) {
            // Content items are sorted by their dynamic type. Both lists must end up non-empty,
            // because the loop below takes an index modulo their size.
            if (dynamic_cast<const data::CharacterItem*>(item) != nullptr) heroes.push_back(id);
            if (dynamic_cast<const data::EquipmentItem*>(item) != nullptr) gear.push_back(id);
        }
        // Content without stage formations gives an empty id, and the loop then places no hero in
        // a slot.
        const std::string formation =
            database.stageFormations.empty() ? std::string() : database.stageFormations.front().id;
        std::string lastHero;
        int slot = 0;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<player::PlayerItem>();
            item->SetId("item-" + std::to_string(i));
            item->SetPlayerId(me->Id());
            // Of each three items the first two are heroes and the third is equipment: 0 and 1 are
            // heroes, 2 is equipment, 3 and 4 are heroes, 5 is equipment.
            const bool hero = i % 3 != 2;
            const auto& ids = hero ? heroes : gear;
            // Dividing by 3 gives the members of one group of three the same index, so items 3 and
            // 4 are two copies of hero type 1 and item 5 is equipment type 1. The modulo starts
            // again at the first type when the content has fewer types than there are groups.
            item->SetDataId(ids[static_cast<size_t>(i / 3) % ids.size()]);
            item->SetAmount(1);
            item->SetExp(i * 37);
            if (hero) {
                lastHero = item->Id();
                // Slots 0 to 4 go to the first five heroes, which are items 0, 1, 3, 4 and 6.
                if (slot < 5 && !formation.empty()) {
                    auto place = std::make_shared<player::PlayerFormation>();
                    place->SetPlayerId(me->Id());
                    place->SetDataId(formation);
                    place->SetPosition(slot++);
                    place->SetItemId(item->Id());
                    player::PlayerFormation::SetData(place);
                }
            } else if (i % 2 == 0 && !lastHero.empty()) {
                // Equipment has the indices 2, 5, 8, 11 and so on, so testing for an even index
                // picks every other piece. Each is given to the hero created just before it: item
                // 2 goes to item 1, and item 8 to item 7.
                item->SetEquipItemId(lastHero);
            }
            items.push_back(item);
        }
        // The items enter the table in one call, after their fields are set, so nothing reads a
        // half-filled item from it.
        player::PlayerItem::SetDataRange(items);
    }
};

// The inventory as the management screens lay it out: a scrolled grid of item cards and the
// selected item's card.
struct InventoryScreen {
    // The world owns the objects the two pointers below refer to. Those pointers are set once in
    // the constructor and are valid for as long as the world is.
    engine::World world;
    screens::UIInventoryManager* inventory = nullptr;
    screens::UIItemList* list = nullptr;

    InventoryScreen() {
        engine::Screen::SetSize(1280, 720);
        engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "Canvas");
        engine::GameObject* root = ui::WidgetFactory::Object(canvas, "Inventory");
        engine::RectOf(root)->Stretch();
        inventory = root->AddComponent<screens::UIInventoryManager>();
        engine::ScrollRect* scroll = ui::WidgetFactory::ScrollView(root, "Grid");
        // The 420 margin keeps a strip beside the grid free for the selected item's card, which is
        // 240 wide.
        engine::RectOf(scroll->Owner())->Stretch(20, 20, 420, 20);
        engine::GameObject* content = scroll->Content()->Owner();
        auto* grid = content->AddComponent<engine::GridLayoutGroup>();
        grid->SetCellSize({120, 150});
        grid->SetSpacing({8, 8});
        grid->SetFitContent(true);
        // The grid places the cards, not the scroll view's own column.
        if (auto* column = content->GetComponent<engine::VerticalLayoutGroup>())
            column->SetEnabled(false);
        // As the game's item grids: only the rows in sight are switched on.
        content->AddComponent<engine::ViewportCulling>();
        // The list is placed on the content object itself, so the component, the grid and the
        // cards' parent are one object.
        list = content->AddComponent<screens::UIItemList>();
        list->container = content;
        list->itemTemplate = screens::ItemCard();
        // The selected item's card is made from the same template as the grid's cards but under
        // the root, so it does not scroll and the grid does not place it.
        auto* info = screens::ItemCard().Instantiate(root)->GetComponent<screens::UIItem>();
        engine::RectOf(info->Owner())->SetFixed({1, 0.5f}, {-200, 0}, {240, 300});
        // The manager works through these two references, so they have to be set before Open calls
        // Show.
        inventory->uiItemList = list;
        inventory->uiSelectedInfo = info;
        engine::EventSystem::Ensure(world);
        world.Tick(1.0f / 60);
    }

    // Shows either the heroes or the equipment, then runs the frame that follows. Calling it with
    // the other value each time makes the next call show a different set of items.
    void Open(bool heroes) {
        inventory->filterSetting = {heroes, !heroes, ""};
        inventory->Show();
        world.Tick(1.0f / 60);
    }
};

// Opens the same screen again and again, switching between heroes and equipment, so that no
// iteration asks for the set already on show. The mean is therefore a blend of the larger and the
// smaller set.
void BM_InventoryOpen(benchmark::State& state) {
    // Holds log output back while the benchmark runs, so that writing messages is not part of the
    // figure and they do not mix with the results table.
    engine::ScopedLogCapture quiet;
    OwnedItems owned;
    InventoryScreen screen;
    bool heroes = true;
    for (auto _ : state) {
        screen.Open(heroes);
        heroes = !heroes;
    }
    state.SetLabel("show + first frame, 1000 heroes or 500 equipment pieces in turn (goal < 50 ms)");
}
BENCHMARK(BM_InventoryOpen)->Unit(benchmark::kMillisecond);

void BM_InventoryFrameUnchanged(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    // The player's items must be in the table before the screen opens, since the screen is given
    // no items directly. The same order holds in the other inventory benchmarks.
    OwnedItems owned;
    InventoryScreen screen;
    screen.Open(true);
    for (auto _ : state) screen.world.Tick(1.0f / 60);
    state.SetLabel("1000 item cards polling, nothing changed (goal < 2 ms)");
}
BENCHMARK(BM_InventoryFrameUnchanged)->Unit(benchmark::kMicrosecond);

// Times three steps together: routing the result, handing each updated item to the list, and the
// frame after that. Building the result is kept off the clock.
void BM_InventoryFrameAfterResult(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    OwnedItems owned;
    InventoryScreen screen;
    screen.Open(true);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A level-up's result: ten heroes gain experience, as the service sends them back.
        service::ItemResult result;
        for (int i = 0; i < 10; ++i) {
            // Multiples of 3 are always heroes in OwnedItems, so this takes items 0, 3, 6 up to
            // 27, and the figure needs at least 28 owned items.
            const auto& hero = owned.items[static_cast<size_t>(i * 3)];
            auto item = std::make_shared<player::PlayerItem>(*hero);
            // The copy leaves the item in owned.items as it was, so each round starts from the
            // same experience. Item 3 has 111, which gives 211 in round 0 and 212 in round 1: the
            // added round keeps each result different from the one before.
            item->SetExp(item->Exp() + 100 + round);
            result.updateItems.push_back(item);
        }
        ++round;
        state.ResumeTiming();
        app::ServiceResultRouting::OnGameServiceItemResult(result);
        for (const auto& item : result.updateItems) screen.list->SetListItem(item);
        screen.world.Tick(1.0f / 60);
    }
    state.SetLabel("routing a result that updated 10 items, then the frame (goal < 2 ms)");
}
BENCHMARK(BM_InventoryFrameAfterResult)->Unit(benchmark::kMicrosecond);

// The large inventory of `--items N`: mean milliseconds per figure and item count, printed after
// the run.
std::map<std::pair<std::string, int>, double>& LargeFigures() {
    // Keyed by figure name and item count, such as "open" with 10000. The map outlives the
    // benchmark functions that fill it, so main can print from it once the run is over.
    static std::map<std::pair<std::string, int>, double> figures;
    return figures;
}

// Averages the time a benchmark added up itself: 500 ms over 10 iterations gives 50. The lower
// bound of 1 prevents a division by zero if the loop never ran.
double MeanMilliseconds(std::chrono::steady_clock::duration total, benchmark::State& state) {
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(
        1, state.iterations()));
    return std::chrono::duration<double, std::milli>(total).count() / iterations;
}

// Like BM_InventoryOpen, but with the item count taken from the registered argument. It also keeps
// its own clock around Open, because PrintLargeInventory needs the mean after the run as a plain
// number.
void BM_LargeInventoryOpen(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const int count = static_cast<int>(state.range(0));
    OwnedItems owned(count);
    InventoryScreen screen;
    bool heroes = true;
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        screen.Open(heroes);
        total += std::chrono::steady_clock::now() - begin;
        heroes = !heroes;
    }
    // The library may call this function several times while it looks for a suitable iteration
    // count. Each call overwrites the entry, so the figure that remains is from the last one.
    LargeFigures()[{"open", count}] = MeanMilliseconds(total, state);
    state.SetLabel("show + first frame, the heroes or the equipment in turn");
}

void BM_LargeInventoryFrameUnchanged(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const int count = static_cast<int>(state.range(0));
    OwnedItems owned(count);
    InventoryScreen screen;
    screen.Open(true);
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        screen.world.Tick(1.0f / 60);
        total += std::chrono::steady_clock::now() - begin;
    }
    LargeFigures()[{"frame", count}] = MeanMilliseconds(total, state);
    state.SetLabel("every hero card polling, nothing changed");
}

// Registered at run time because the count is known only after the command line is read. It has to
// be called before the benchmarks are run. Each figure gets N and 2N, the two counts
// PrintLargeInventory looks up.
void RegisterLargeInventory(int items) {
    benchmark::RegisterBenchmark("BM_LargeInventoryOpen", BM_LargeInventoryOpen)
        ->Arg(items)
        ->Arg(items * 2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LargeInventoryFrameUnchanged",
                                 BM_LargeInventoryFrameUnchanged)
        ->Arg(items)
        ->Arg(items * 2)
        ->Unit(benchmark::kMicrosecond);
}

void PrintLargeInventory(int items) {
    const auto figure = [](const char* name, int count) {
        // A count that was not measured gives -1, which no real mean can be. Using find instead of
        // the index operator avoids adding an empty entry for it.
        const auto found = LargeFigures().find({name, count});
        return found == LargeFigures().end() ? -1.0 : found->second;
    };
    const double open = figure("open", items), open2 = figure("open", items * 2);
    const double frame = figure("frame", items), frame2 = figure("frame", items * 2);
    // Both open figures are needed for the ratio. Without them nothing is printed, not even the
    // frame figures.
    if (open < 0 || open2 < 0) return;  // filtered out
    std::printf("\nInventory of %d and %d items:\n", items, items * 2);
    std::printf("  open  %6d items: %9.2f ms (goal at 10,000: <= 50 ms)\n", items, open);
    // The ratio compares 2N with N: 40 ms and 84 ms print as 2.10x, within the goal. A figure of
    // exactly zero prints 0.00x instead of dividing by it.
    std::printf("  open  %6d items: %9.2f ms, %.2fx the %d figure (goal <= 2.2x)\n", items * 2,
                open2, open > 0 ? open2 / open : 0.0, items);
    if (frame >= 0 && frame2 >= 0) {
        std::printf("  unchanged frame %6d items: %7.3f ms (goal at 10,000: < 2 ms)\n", items,
                    frame);
        std::printf("  unchanged frame %6d items: %7.3f ms, %.2fx (goal <= 2.2x)\n", items * 2, frame2,
                    frame > 0 ? frame2 / frame : 0.0);
    }
}

// The game started headless in a fresh data directory, a new guest in the manage scene owning
// 1,000 heroes and 500 equipment pieces more (written through the service's store, then read back
// as the game reads them).
struct ManageScene {
    // The runner is built on the world and the world's scenes use the data directory, so the
    // destructor takes them down in the opposite order to the one in which they are made.
    std::filesystem::path directory;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<frontend::HeadlessRunner> runner;
    // Set on the last line of the constructor. It stays false if the walk through the start
    // screens ends anywhere but in the manage scene, and Started reads it.
    bool ready = false;

    ManageScene() {
        // The process id in the name keeps two benchmark processes running at once out of each
        // other's data. A leftover directory with the same name is removed first, so the game
        // starts without a saved account.
        directory = std::filesystem::temp_directory_path() /
                    ("vantorra-ui-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        engine::Device::SetDataDirectory(directory);
        // Service, player tables and settings are shared by the process, so what an earlier
        // benchmark left is dropped before the new world is created. The settings are then
        // reopened on a file in the new directory.
        app::GameInstance::ResetProcessState();
        player::ClearAllPlayerData();
        engine::Settings::Close();
        engine::Settings::Open(directory / "settings.json");
        std::error_code code;
        scenes::GameOptions options;
        options.database = data::loader::LoadContentPack(data::loader::DefaultContentDirectory(
                                                             std::filesystem::read_symlink(
                                                                 "/proc/self/exe", code)))
                               .database;
        world = std::make_unique<engine::World>();
        scenes::RegisterGameScenes(*world, options);
        runner = std::make_unique<frontend::HeadlessRunner>(*world, 1280, 720);
        world->LoadScene(scenes::kFirstScene);
        frontend::UiDriver& ui = runner->Driver();
        // From here the game is driven by object paths, as a player would tap through it. The
        // frames between the steps give each screen or dialog time to appear before the next click
        // looks for it, so a renamed object or a slower dialog breaks this sequence.
        ui.Frames(2);
        ui.Click("Canvas/ClickStart");
        ui.Frames(1);
        ui.Click("Canvas/LoginDialog/Guest");
        ui.Frames(1);
        ui.Type("Overlay/InputDialog/Card/Input", "Bench");
        ui.Click("Overlay/InputDialog/Card/Buttons/Ok");
        ui.Frames(3);
        // The store is reached through the rules service, so another kind of service leaves the
        // scene not ready. The same check covers a login that failed and a scene that did not
        // change.
        auto* rules = dynamic_cast<service::RulesGameService*>(service::BaseGameService::Current());
        const auto me = player::Player::CurrentPlayer();
        if (rules == nullptr || me == nullptr || world->ActiveSceneName() != scenes::kManageScene)
            return;
        std::vector<std::string> heroes, gear;
        for (const auto& [id, item] : data::GameDatabase::Current()->Items()) {
            if (dynamic_cast<const data::CharacterItem*>(item) != nullptr) heroes.push_back(id);
            if (dynamic_cast<const data::EquipmentItem*>(item) != nullptr) gear.push_back(id);
        }
        // The inserts run as one transaction, with the same pattern as OwnedItems: two heroes,
        // then one piece of equipment. Here no item is worn or placed in a formation.
        rules->Store().RunTransaction([&] {
            for (int i = 0; i < 1500; ++i) {
                player::PlayerItem item;
                item.SetId("bench-" + std::to_string(i));
                item.SetPlayerId(me->Id());
                const auto& ids = i % 3 != 2 ? heroes : gear;
                item.SetDataId(ids[static_cast<size_t>(i / 3) % ids.size()]);
                item.SetAmount(1);
                item.SetExp(i * 37);
                rules->Store().InsertItem(item);
            }
        });
        rules->GetItemList();  // the game instance's service routes the list into the table
        ready = true;
    }
    // This also runs when the constructor returned early. The runner goes before the world it
    // refers to, and both go before the shared state is reset. The directory is removed last, once
    // the settings file in it has been closed.
    ~ManageScene() {
        runner.reset();
        world.reset();
        app::GameInstance::ResetProcessState();
        player::ClearAllPlayerData();
        engine::Settings::Close();
        std::filesystem::remove_all(directory);
    }
    // On the heroes tab, drawn.
    void ShowHeroes() {
        runner->Driver().Click("Canvas/Nav/Heroes");
        runner->Driver().Frames(2);
    }
    // Gives null when the path is not there or the object has no item list, so callers test the
    // result before using it.
    screens::UIItemList* Heroes() const {
        engine::GameObject* grid = world->FindByPath("Canvas/Body/Heroes/Owned/Grid");
        return grid != nullptr ? grid->GetComponent<screens::UIItemList>() : nullptr;
    }
};

// Marks the benchmark as failed when the scene is not ready. The caller must return at once on
// false, since the benchmarks go on to click through the manage scene.
bool Started(const ManageScene& scene, benchmark::State& state) {
    if (!scene.ready) state.SkipWithError("the manage scene did not start");
    return scene.ready;
}

void BM_ManageSceneOpenHeroes(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    ManageScene scene;
    if (!Started(scene, state)) return;
    frontend::UiDriver& ui = scene.runner->Driver();
    for (auto _ : state) {
        state.PauseTiming();
        // Going back to the home tab is done with the clock stopped, so that each iteration opens
        // the heroes tab from another tab and only the opening is timed.
        ui.Click("Canvas/Nav/Home");
        ui.Frames(1);
        state.ResumeTiming();
        ui.Click("Canvas/Nav/Heroes");  // the click's frame opens the panel and draws it
    }
    screens::UIItemList* heroes = scene.Heroes();
    // Reports how many cards the list holds, so that a very fast figure caused by an empty tab can
    // be recognised. A missing list is reported as 0.
    state.counters["hero_cards"] = heroes != nullptr ? static_cast<double>(heroes->UIEntries.Count()) : 0;
    state.SetLabel("manage scene: the heroes tab with 1000+ heroes, tap to first frame (goal < 50 ms)");
}
BENCHMARK(BM_ManageSceneOpenHeroes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ManageSceneFrameUnchanged(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    ManageScene scene;
    if (!Started(scene, state)) return;
    frontend::UiDriver& ui = scene.runner->Driver();
    scene.ShowHeroes();
    for (auto _ : state) ui.Frames(1);
    state.SetLabel("manage scene on the heroes tab, every view polling (goal < 2 ms)");
}
BENCHMARK(BM_ManageSceneFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_ManageSceneFrameAfterResult(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    ManageScene scene;
    if (!Started(scene, state)) return;
    frontend::UiDriver& ui = scene.runner->Driver();
    scene.ShowHeroes();
    screens::UIItemList* heroes = scene.Heroes();
    // Holding these pointers keeps the original items alive through the loop, even after the views
    // have been given newer ones.
    std::vector<std::shared_ptr<const player::PlayerItem>> shown;
    if (heroes != nullptr) {
        for (const auto& [id, ref] : heroes->UIEntries.Entries()) {
            // Takes the first ten entries whose view still exists and has an item. With fewer, the
            // result is simply smaller, and with no list it is empty.
            if (shown.size() == 10) break;
            if (screens::UIItem* view = ref.Get(); view != nullptr && view->data) shown.push_back(view->data);
        }
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        service::ItemResult result;
        for (const auto& item : shown) {
            auto updated = std::make_shared<player::PlayerItem>(*item);
            // Each round counts from the item as it was before the loop: an item with 37 goes to
            // 137, then 138. The values change every round without piling up.
            updated->SetExp(item->Exp() + 100 + round);
            result.updateItems.push_back(updated);
        }
        ++round;
        state.ResumeTiming();
        app::ServiceResultRouting::OnGameServiceItemResult(result);
        if (heroes != nullptr)
            for (const auto& item : result.updateItems) heroes->SetListItem(item);
        ui.Frames(1);
    }
    state.SetLabel("manage scene: a result updating 10 shown heroes, then the frame (goal < 2 ms)");
}
BENCHMARK(BM_ManageSceneFrameAfterResult)->Unit(benchmark::kMicrosecond);

void BM_ManageSceneLanguageSwitch(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    ManageScene scene;
    if (!Started(scene, state)) return;
    frontend::UiDriver& ui = scene.runner->Driver();
    scene.ShowHeroes();
    const char* const languages[] = {"DEU", "JPN", "ENG"};
    int round = 0;
    for (auto _ : state) {
        // The languages come round in the order DEU, JPN, ENG, so two iterations in a row never
        // ask for the same one.
        scenes::SwitchLanguage(languages[round++ % 3]);
        ui.Frames(1);  // every label follows the table on this frame
    }
    state.SetLabel("manage scene with 1000+ heroes shown: language switch to the next frame "
                   "(goal < 50 ms)");
}
BENCHMARK(BM_ManageSceneLanguageSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The next frame drawn as well, on the software renderer, with a switch before it or without
// (the font atlas, made on the first frame, already holds every language's characters, so a
// switch never rebuilds it): the difference between the two is the switch's.
void ManageSceneDrawnFrames(benchmark::State& state, bool switchLanguage) {
    engine::ScopedLogCapture quiet;
    ManageScene scene;
    if (!Started(scene, state)) return;
    frontend::UiDriver& ui = scene.runner->Driver();
    scene.ShowHeroes();
    frontend::OffscreenTarget target(1280, 720);
    // A target that could not be set up is reported as an error with its own message, and the
    // function leaves before anything is drawn.
    if (!target.Valid()) {
        state.SkipWithError(target.Error().c_str());
        return;
    }
    // One render before the loop keeps the making of the font atlas out of the timed frames.
    target.Render(*scene.world);
    const char* const languages[] = {"DEU", "JPN", "ENG"};
    int round = 0;
    for (auto _ : state) {
        if (switchLanguage) scenes::SwitchLanguage(languages[round++ % 3]);
        ui.Frames(1);
        target.Render(*scene.world);
    }
    state.SetLabel(switchLanguage ? "manage scene with 1000+ heroes shown: language switch to "
                                    "the next drawn frame, software renderer"
                                  : "manage scene with 1000+ heroes shown: one drawn frame, no "
                                    "switch");
}
void BM_ManageSceneLanguageSwitchDrawn(benchmark::State& state) {
    ManageSceneDrawnFrames(state, true);
}
void BM_ManageSceneDrawnFrame(benchmark::State& state) { ManageSceneDrawnFrames(state, false); }
BENCHMARK(BM_ManageSceneLanguageSwitchDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ManageSceneDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The benchmark library's own flags plus `--items N` (also `--items=N`).
int main(int argc, char** argv) {
    int items = 0;
    // Collects the arguments meant for the benchmark library. The loop starts at 0, so the program
    // name stays in the first place, where the library expects it.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const char* value = nullptr;
        // The separate form takes the next argument as its value. A trailing "--items" with
        // nothing after it matches neither form, goes to the library's arguments and is reported
        // there as unrecognised.
        if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc) {
            value = argv[++i];
        } else if (std::strncmp(argv[i], "--items=", 8) == 0) {
            value = argv[i] + 8;
        } else {
            rest.push_back(argv[i]);
            continue;
        }
        items = std::atoi(value);
        // atoi gives 0 for text that does not start with a number, so words are turned away
        // together with zero and negative counts. The exit status is 2 here and 1 for an
        // unrecognised argument.
        if (items <= 0) {
            std::fprintf(stderr, "--items wants a positive number of items, not \"%s\"\n", value);
            return 2;
        }
    }
    int restCount = static_cast<int>(rest.size());
    // Initialize removes the flags it knows and lowers the count to match, so whatever is left
    // beyond the program name is an argument nobody understood.
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
    // Without --items the count stays 0, and the large inventory is neither registered nor
    // printed. Printing has to wait until the run has filled the figures.
    if (items > 0) RegisterLargeInventory(items);
    benchmark::RunSpecifiedBenchmarks();
    if (items > 0) PrintLargeInventory(items);
    benchmark::Shutdown();
    return 0;
}
