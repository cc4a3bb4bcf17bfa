// Record-bound views and keyed selectable lists: ids, reuse, selection rules, lazy selected lists,
// and redrawing by record identity.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Log.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/ViewportCulling.h"

namespace vantorra::ui::testing {
namespace {

// Gives each test a keyed list under the fixture's canvas and a log of its selection events. The
// handlers append "select <id>" or "deselect <id>" to events as they fire, so a test can compare
// both which events were raised and their order.
class ListTest : public UiFixture {
protected:
    ListTest() {
        engine::GameObject* object = WidgetFactory::Object(canvas, "List");
        list = object->AddComponent<TestList>();
        list->container = WidgetFactory::Object(object, "Content");
        // A template is a name plus a function that builds onto a fresh root object. The TestView
        // added here is what SetListItem hands back; without it the call returns null, as the last
        // test shows.
        list->itemTemplate = {"Row", [](engine::GameObject& root) {
                                  engine::RectOf(&root);
                                  root.AddComponent<TestView>();
                              }};
        list->eventSelect.Add(this, "log",
                              [this](UIDataItem<>* ui) { events.push_back("select " + Id(ui)); });
        list->eventDeselect.Add(
            this, "log", [this](UIDataItem<>* ui) { events.push_back("deselect " + Id(ui)); });
    }
    // The cast must name exactly the type the view stores, a RecordPtr, or std::any_cast throws.
    // The record is then dereferenced, so a view needs its data set before any event that reaches
    // the log handlers.
    static std::string Id(UIDataItem<>* ui) { return std::any_cast<RecordPtr>(ui->GetData())->id; }
    // Creates or finds the view for an id and gives it a new record. The returned pointer is used
    // unchecked, so the id must not be empty and the list's template must build a TestView.
    TestView* Add(const std::string& id) {
        TestView* view = list->SetListItem(id);
        view->SetData(std::make_shared<Record>(Record{id, "title " + id}));
        return view;
    }
    TestList* list = nullptr;
    std::vector<std::string> events;
};

TEST_F(ListTest, IdsMakeOneViewEachAndEmptyIdsMakeNone) {
    EXPECT_EQ(list->SetListItem(""), nullptr);
    EXPECT_TRUE(list->UIEntries.Empty());
    TestView* a = list->SetListItem("a");
    ASSERT_NE(a, nullptr);
    // Asking for a known id is a lookup: the same pointer comes back and the count stays at 1.
    EXPECT_EQ(list->SetListItem("a"), a);
    EXPECT_EQ(list->UIEntries.Count(), 1u);
    EXPECT_EQ(a->Owner()->Parent(), list->container.Get());
    // The created object takes the id as its name, which is what makes it reachable by path.
    EXPECT_EQ(world.FindByPath("Canvas/List/Content/a"), a->Owner());

    EXPECT_FALSE(list->RemoveListItem("missing"));
    EXPECT_EQ(list->container->ChildCount(), 1u);
    EXPECT_TRUE(list->RemoveListItem("a"));
    // The child count is read only after a frame has run, so the test does not demand that the
    // object leaves the container inside RemoveListItem itself.
    Frame();
    EXPECT_EQ(list->container->ChildCount(), 0u);
}

TEST_F(ListTest, AViewDestroyedFromOutsideIsReplacedNotHandedOut) {
    TestView* a = Add("a");
    // Destroying the object directly bypasses the list, which is not told through RemoveListItem.
    // From here on the pointer a dangles; it may be compared below but not dereferenced.
    world.DestroyImmediate(a->Owner());
    TestView* again = list->SetListItem("a");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, a);
    // The new view takes over the id's place instead of being added beside the dead one, so the
    // count is 1 and not 2.
    EXPECT_EQ(list->UIEntries.Count(), 1u);
    EXPECT_TRUE(list->RemoveListItem("a"));
}

TEST_F(ListTest, AViewReturnedAgainIsSubscribedOnce) {
    list->selectable = true;
    // With multiple selection a click on a selected view deselects it, so a click handled more
    // than once would leave extra entries in the log instead of a single "select a".
    list->multipleSelection = true;
    TestView* a = Add("a");
    list->SetListItem("a");
    list->SetListItem("a");
    a->OnClick();
    EXPECT_EQ(events, (std::vector<std::string>{"select a"}));
}

TEST_F(ListTest, SingleSelectionDeselectsOthersSilently) {
    list->selectable = true;
    TestView* a = Add("a");
    TestView* b = Add("b");
    TestView* c = Add("c");
    a->OnClick();
    c->OnClick();
    // Clicking c clears a's mark, yet no "deselect a" is logged: in single selection the displaced
    // view loses its mark without an event.
    EXPECT_EQ(events, (std::vector<std::string>{"select a", "select c"}));
    EXPECT_FALSE(a->Selected());
    EXPECT_FALSE(b->Selected());
    EXPECT_TRUE(c->Selected());
    EXPECT_EQ(list->GetSelectedIdList(), (std::vector<std::string>{"c"}));
}

TEST_F(ListTest, SelectionLimitRefusesNewViewsButLetsSelectedOnesGo) {
    list->selectable = true;
    list->multipleSelection = true;
    list->limitSelection = 3;
    std::vector<TestView*> views;
    for (const char* id : {"a", "b", "c", "d"}) views.push_back(Add(id));
    // Screens with a limit read a selected list after each change; so does this test.
    list->eventSelect.Add(this, "refresh", [this](UIDataItem<>*) { list->GetSelectedUIList(); });
    list->eventDeselect.Add(this, "refresh", [this](UIDataItem<>*) { list->GetSelectedUIList(); });
    for (int i = 0; i < 3; ++i) views[i]->OnClick();
    EXPECT_EQ(list->SelectedAmount(), 3);

    // Three of three are taken, so this click leaves the view unselected and the amount at 3. The
    // limit blocks only additions: the next click, on the selected b, still works and brings the
    // amount down to 2.
    views[3]->OnClick();
    EXPECT_FALSE(views[3]->Selected());
    EXPECT_EQ(list->SelectedAmount(), 3);
    views[1]->OnClick();
    EXPECT_FALSE(views[1]->Selected());
    EXPECT_EQ(list->GetSelectedIdList(), (std::vector<std::string>{"a", "c"}));
    views[3]->OnClick();  // room again
    EXPECT_EQ(list->GetSelectedIdList(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(list->GetSelectedDataList()[2]->id, "d");
}

TEST_F(ListTest, ViewsOfANonSelectableListIgnoreClicks) {
    TestView* a = Add("a");
    // The fixture's list is not selectable here, and the view it creates gets the Disable mode.
    // That mode stops the click before the view's own eventClick, not just before the list's
    // selection.
    EXPECT_EQ(a->clickMode, UIDataItemClickMode::Disable);
    int clicks = 0;
    a->eventClick.Add(this, "count", [&](UIDataItem<>*) { ++clicks; });
    a->OnClick();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(a->Selected());
}

TEST_F(ListTest, ADefaultClickClearsTheMarkAndRaisesClick) {
    // This view is made without a list, so it keeps its default click mode, unlike the disabled
    // view in the test above.
    auto* view = WidgetFactory::Object(canvas, "Single")->AddComponent<TestView>();
    int clicks = 0;
    view->eventClick.Add(this, "count", [&](UIDataItem<>*) { ++clicks; });
    view->SetSelected(true);
    view->OnClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(view->Selected());
}

TEST_F(ListTest, SelectedListsAreRebuiltOnlyAfterAChangeAndComeBackAsTheSameObjects) {
    list->selectable = true;
    list->multipleSelection = true;
    TestView* a = Add("a");
    Add("b");
    a->OnClick();
    auto& ids = list->GetSelectedIdList();
    // Addresses are compared, not contents: a repeated call must return the very same vector.
    // Callers can hold the reference, but its contents may change with a later rebuild.
    EXPECT_EQ(&ids, &list->GetSelectedIdList());
    a->SetSelected(false);  // behind the list's back: not seen until a change marks it dirty
    EXPECT_EQ(list->GetSelectedIdList().size(), 1u);
    // The removed b was never selected, yet the removal counts as a change. The rebuild then reads
    // the marks afresh, finds a unmarked and yields an empty list.
    list->RemoveListItem("b");
    EXPECT_TRUE(list->GetSelectedIdList().empty());
}

TEST_F(ListTest, ClearListItemsDestroysEveryViewAndTheEmptyMarkFollows) {
    engine::GameObject* empty = WidgetFactory::Object(canvas, "Empty");
    list->emptyInfoObject = empty;
    Add("a");
    Add("b");
    Frame();
    EXPECT_FALSE(empty->ActiveSelf());
    list->ClearListItems();
    Frame();
    EXPECT_TRUE(list->UIEntries.Empty());
    EXPECT_EQ(list->container->ChildCount(), 0u);
    EXPECT_TRUE(empty->ActiveSelf());
}

TEST_F(ListTest, SetDataRedrawsTheSameRecordButAssigningItDoesNot) {
    TestView* view = Add("a");
    EXPECT_EQ(view->draws, 1);
    const RecordPtr same = view->data;
    // SetData draws at once, even for the record already shown, taking draws from 1 to 2.
    // Assigning to data is instead noticed on the next frame, and only if the pointer differs.
    view->SetData(same);
    EXPECT_EQ(view->draws, 2);
    view->data = same;
    Frame();
    EXPECT_EQ(view->draws, 2);
    view->data = std::make_shared<Record>(*same);  // equal content, another record object
    EXPECT_EQ(view->draws, 2);                     // not before the next frame
    Frame();
    EXPECT_EQ(view->draws, 3);
}

TEST_F(ListTest, SelectionMarkAndEmptyPlaceholderFollowTheView) {
    engine::GameObject* row = WidgetFactory::Object(canvas, "Row");
    engine::GameObject* mark = WidgetFactory::Object(row, "Selected");
    engine::GameObject* empty = WidgetFactory::Object(row, "Empty");
    // Switched off before the component is added, so that the creation hook waits until both
    // object fields are assigned. On an active row it would run while they are still unset and
    // could not hide them.
    row->SetActive(false);
    auto* view = row->AddComponent<TestView>();
    view->selectedObject = mark;
    view->emptyInfoObject = empty;
    row->SetActive(true);  // the creation hook hides both marks
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_FALSE(empty->ActiveSelf());
    Frame();
    EXPECT_TRUE(empty->ActiveSelf());  // no record yet
    // The argument is not the new selected state: the mark is expected to be on after this call.
    view->Select(false);
    view->SetData(std::make_shared<Record>(Record{"x", "X"}));
    Frame();
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_FALSE(empty->ActiveSelf());
}

// A long grid that culls what is out of sight: every entry is kept by id, in the order added,
// with its record and its selection; only the rows in view are switched on and drawn, and
// scrolling brings the others in, drawn before they are painted.
TEST_F(ListTest, ACulledGridKeepsEveryEntryByIdAndDrawsOnlyWhatScrollsIntoSight) {
    engine::ScrollRect* scroll = WidgetFactory::ScrollView(canvas, "Grid");
    engine::RectOf(scroll->Owner())->Stretch();
    engine::GameObject* content = scroll->Content()->Owner();
    // Two layout groups on one object would both position the same children, so the scroll view's
    // vertical one is disabled before the grid takes over.
    content->GetComponent<engine::VerticalLayoutGroup>()->SetEnabled(false);
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    // 400 cards in 4 columns make 100 rows; at 100 units each, the fitted content is 10000 units
    // tall, the height checked further down.
    grid->SetColumnCount(4);
    grid->SetFitContent(true);
    content->AddComponent<engine::ViewportCulling>();
    auto* cards = content->AddComponent<TestList>();
    // The list's container is the scroll content itself, so the cards are direct children of the
    // object that carries the grid and the culling.
    cards->container = content;
    cards->selectable = true;
    cards->itemTemplate = {"Card", [](engine::GameObject& root) {
                               engine::RectOf(&root);
                               root.AddComponent<TestView>();
                           }};
    std::vector<TestView*> views;
    for (int i = 0; i < 400; ++i) {
        const std::string id = "r" + std::to_string(i);
        views.push_back(cards->SetListItem(id));
        views.back()->SetData(std::make_shared<Record>(Record{id, "title " + id}));
    }
    engine::Canvas::UpdateLayouts(world);
    Frame();

    ASSERT_EQ(cards->UIEntries.Count(), 400u);
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(cards->UIEntries.Entries()[i].first, "r" + std::to_string(i));
        EXPECT_EQ(cards->UIEntries.Find("r" + std::to_string(i)), views[i]);
    }
    // 800 units of view over rows of 100: the first rows are on, the far end is off and undrawn,
    // yet the content is as tall as all 100 rows.
    const auto state = [&](size_t i) {
        return std::string(views[i]->Owner()->ActiveInHierarchy() ? "on" : "off") + "/" +
               views[i]->shown;
    };
    EXPECT_EQ(state(0), "on/title r0");
    EXPECT_EQ(state(399), "off/");
    EXPECT_EQ(views[399]->draws, 0);
    EXPECT_FLOAT_EQ(scroll->Content()->Size().y, 100 * 100);

    // Selection is by entry, seen or not: a single-selection list deselects a card out of sight.
    views[0]->OnClick();
    // Card 398 sits in the last row (398 / 4 = 99, counting from 0) and is switched off, but
    // OnClick is called on it directly and selection still works.
    views[398]->OnClick();
    EXPECT_FALSE(views[0]->Selected());
    EXPECT_EQ(cards->GetSelectedIdList(), std::vector<std::string>{"r398"});
    cards->multipleSelection = true;
    views[1]->OnClick();
    // The selection made before the mode change survives it. The result follows entry order, not
    // click order: r1 was clicked after r398 but comes first.
    EXPECT_EQ(cards->GetSelectedIdList(), (std::vector<std::string>{"r1", "r398"}));

    scroll->SetVerticalNormalizedPosition(0);  // to the bottom
    // No Frame() follows, so the layout update alone has to switch the cards on and draw them.
    engine::Canvas::UpdateLayouts(world);
    EXPECT_EQ(state(399), "on/title r399");
    EXPECT_EQ(state(398), "on/title r398");
    EXPECT_TRUE(views[398]->Selected());
    EXPECT_EQ(state(0), "off/title r0");  // switched off, still showing its record
    const engine::Rect last = views[399]->Owner()->GetComponent<engine::RectTransform>()->GetRect();
    const engine::Rect view = scroll->Viewport()->GetRect();
    // The last card's y may fall below the viewport's by half a unit at most, which leaves room
    // for rounding.
    EXPECT_GE(last.y, view.y - 0.5f);

    // A new record for a card out of sight is drawn when it comes back.
    views[0]->SetData(std::make_shared<Record>(Record{"r0", "renamed"}));
    EXPECT_EQ(state(0), "off/title r0");
    scroll->SetVerticalNormalizedPosition(1);
    engine::Canvas::UpdateLayouts(world);
    EXPECT_EQ(state(0), "on/renamed");
}

TEST_F(ListTest, ATemplateWithoutTheViewTypeIsReportedAndMakesNoEntry) {
    // The capture has to exist before SetListItem runs, since the error it looks for is logged
    // during that call.
    engine::ScopedLogCapture log;
    list->itemTemplate = {"Wrong", [](engine::GameObject& root) { engine::RectOf(&root); }};
    EXPECT_EQ(list->SetListItem("a"), nullptr);
    EXPECT_TRUE(list->UIEntries.Empty());
    EXPECT_FALSE(log.Sink().Texts(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace vantorra::ui::testing
