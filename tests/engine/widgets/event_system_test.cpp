// Event system: hit testing follows drawing order, clicks, drags and what blocks them.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/RectMask.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"

namespace vantorra::engine::testing {
namespace {

using EventSystemTest = WidgetFixture;

// Feeds queued pointer, touch and wheel events to the event system of a test world and checks
// which object is hit and which handlers run. Press, Move and Release only queue; the effects come
// with the next Frame, while Raycast can be asked directly. A click or drag goes to a handler on
// the object that was hit or on one above it. DragProbe records the order of its drag calls and
// adds up the deltas, so a test can compare both with what was queued.
struct DragProbe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> calls;
    Vector2 total;
    void OnBeginDrag(PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(PointerEventData& d) override {
        calls.push_back("drag");
        total += d.delta;
    }
    void OnEndDrag(PointerEventData&) override { calls.push_back("end"); }
};

TEST_F(EventSystemTest, TheLaterSiblingIsHitAndAChildBeatsItsParent) {
    GameObject* under = Box("under", nullptr, {0, 0, 200, 200});
    GameObject* over = Box("over", nullptr, {100, 100, 200, 200});
    GameObject* child = Box("child", under, {0, 0, 50, 50});
    EXPECT_EQ(events->Raycast({150, 150}), over);
    EXPECT_EQ(events->Raycast({50, 50}), under);
    EXPECT_EQ(events->Raycast({10, 10}), child);
    EXPECT_EQ(events->Raycast({500, 500}), nullptr);

    under->SetAsLastSibling();  // now drawn on top, so hit on top
    EXPECT_EQ(events->Raycast({150, 150}), under);
    under->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(events->Raycast({150, 150}), over);
}

TEST_F(EventSystemTest, CanvasSortingOrderDecidesBetweenCanvases) {
    GameObject* low = Box("low", nullptr, {0, 0, 100, 100});
    GameObject* top = world.CreateObject("Top");
    RectOf(top);
    top->AddComponent<Canvas>()->SetSortingOrder(5);
    GameObject* high = world.CreateObject("high", top);
    RectOf(high)->SetFixed({0, 0}, {0, 0}, {100, 100});
    high->AddComponent<Image>();
    EXPECT_EQ(events->Raycast({50, 50}), high);
    // Below the fixture's canvas now, though this one was created later: the sorting order decides
    // first.
    top->GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(events->Raycast({50, 50}), low);
}

TEST_F(EventSystemTest, GroupsAndMasksBlockHits) {
    GameObject* back = Box("back", nullptr, {0, 0, 400, 400});
    GameObject* panel = Box("panel", nullptr, {0, 0, 100, 100});
    panel->AddComponent<RectMask>();
    GameObject* inside = Box("inside", panel, {0, 0, 300, 300});  // overflows the mask
    EXPECT_EQ(events->Raycast({50, 50}), inside);
    // The point is within inside's 300 by 300 box, but panel's mask ends at 100.
    EXPECT_EQ(events->Raycast({200, 200}), back);  // clipped away there

    auto* group = panel->AddComponent<CanvasGroup>();
    // The group speaks for the panel and its children alike, so neither panel nor inside takes the
    // hit.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(events->Raycast({50, 50}), back);
    panel->SetActive(false);
    EXPECT_EQ(events->Raycast({50, 50}), back);
}

TEST_F(EventSystemTest, AClickOnALabelClicksItsButtonOnceUnlessItBecameADrag) {
    GameObject* buttonObject = Box("button", nullptr, {100, 100, 200, 80});
    auto* button = buttonObject->AddComponent<Button>();
    GameObject* label = world.CreateObject("label", buttonObject);
    RectOf(label)->Stretch();
    // The label fills the button and takes the hit itself, so the click has to find its way up to
    // the button.
    label->AddComponent<Text>()->SetText("OK");
    int clicks = 0;
    button->OnClick().Add(this, "count", [&] { ++clicks; });

    Click({150, 140});
    EXPECT_EQ(clicks, 1);

    // A small wobble still clicks; a release outside does not.
    Press({150, 140});
    Move({152, 141});
    Release({152, 141});
    Frame();
    EXPECT_EQ(clicks, 2);
    Press({150, 140});
    Release({600, 600});
    Frame();
    EXPECT_EQ(clicks, 2);

    button->SetInteractable(false);
    Click({150, 140});
    EXPECT_EQ(clicks, 2);
    button->SetInteractable(true);
    // The button's own flag is back on, so the group alone must stop the click.
    buttonObject->AddComponent<CanvasGroup>()->SetInteractable(false);
    Click({150, 140});
    EXPECT_EQ(clicks, 2);
}

// A widget keeps the canvas groups above it between frames: a group added later, a move under a
// locked panel, a group switched off, destroyed or moved away must all count at once.
TEST_F(EventSystemTest, ButtonsFollowEveryChangeOfTheGroupsAboveThem) {
    GameObject* open = Box("open", nullptr, {0, 0, 400, 400});
    GameObject* locked = Box("locked", nullptr, {400, 0, 400, 400});
    locked->AddComponent<CanvasGroup>()->SetInteractable(false);
    GameObject* buttonObject = Box("button", open, {10, 10, 100, 40});
    auto* button = buttonObject->AddComponent<Button>();
    // This first read lets the button gather its groups, so a list not refreshed by the later
    // moves would show in the checks below.
    EXPECT_TRUE(button->IsInteractable());

    buttonObject->SetParent(locked, false);
    EXPECT_FALSE(button->IsInteractable()) << "moved under a locked panel";
    buttonObject->SetParent(open, false);
    EXPECT_TRUE(button->IsInteractable()) << "moved back out";

    auto* group = open->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable()) << "a group added above later";
    // The group's interactable flag is still false; a disabled group simply does not count.
    group->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable()) << "the group switched off";
    group->SetEnabled(true);
    EXPECT_FALSE(button->IsInteractable());
    // The removal happens within the call, with no frame in between, and group must not be used
    // after it.
    world.DestroyImmediate(group);
    EXPECT_TRUE(button->IsInteractable()) << "the group destroyed";

    auto* own = buttonObject->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    buttonObject->SetParent(locked, false);
    EXPECT_TRUE(button->IsInteractable()) << "its own group ignores the locked one above";
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndCancelsTheClick) {
    GameObject* area = Box("area", nullptr, {0, 0, 500, 500});
    // The probe sits on the parent of the button, so a drag begun on the button must reach a
    // handler further up.
    auto* probe = area->AddComponent<DragProbe>();
    GameObject* buttonObject = Box("button", area, {100, 100, 100, 100});
    int clicks = 0;
    buttonObject->AddComponent<Button>()->OnClick().Add(this, "count", [&] { ++clicks; });

    Press({150, 150});
    Move({153, 150});  // below the threshold: no drag yet
    Frame();
    EXPECT_TRUE(probe->calls.empty());
    Move({190, 150});
    Move({200, 160});
    Release({200, 160});
    Frame();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    // The 3 pixels moved below the threshold are not made up for: 190 - 153 = 37 and 200 - 190 =
    // 10 give 47 across.
    EXPECT_EQ(probe->total, (Vector2{47, 10}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, EventsOfOneFrameAreHandledInOrder) {
    GameObject* buttonObject = Box("button", nullptr, {0, 0, 100, 100});
    int clicks = 0;
    buttonObject->AddComponent<Button>()->OnClick().Add(this, "count", [&] { ++clicks; });
    // Two whole clicks wait in the queue for one frame; looking only at the final button state
    // would miss them.
    Press({10, 10});
    Release({10, 10});
    Press({20, 20});
    Release({20, 20});
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(EventSystemTest, TouchesClickAndAreReportedAsTouches) {
    GameObject* buttonObject = Box("button", nullptr, {0, 0, 100, 100});
    int clicks = 0;
    buttonObject->AddComponent<Button>()->OnClick().Add(this, "count", [&] { ++clicks; });
    InputEvent down{InputEvent::Type::PointerDown, {50, 50}};
    // An id of 0 makes this a finger; the fixture's mouse events keep the default id.
    down.pointerId = 0;
    Input::Queue(down);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::PointerPosition(), (Vector2{50, 50}));
    EXPECT_FALSE(Input::GetMouseButton(0));
    InputEvent up{InputEvent::Type::PointerUp, {52, 50}};
    up.pointerId = 0;
    Input::Queue(up);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch is reported for one frame and dropped in the next.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(EventSystemTest, TheWheelScrollsTheViewUnderTheMouse) {
    GameObject* view = Box("view", nullptr, {0, 0, 200, 100});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = world.CreateObject("content", view);
    RectTransform* rect = RectOf(content);
    // Anchored to the top edge with the pivot at the top left, the content has the view's width
    // and hangs 500 down, so scrolling down raises its y.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({0, 500});
    scroll->SetContent(rect);
    // The wheel event is given no position of its own, so the mouse is put over the view first.
    Move({50, 50});
    InputEvent wheel{InputEvent::Type::Scroll};
    wheel.scroll = {0, -2};  // two steps down
    Input::Queue(wheel);
    Frame();
    // Two steps of 40 each, well inside the 500 - 100 = 400 there is to scroll.
    EXPECT_EQ(rect->AnchoredPosition().y, 80);
    // Far more than the way back; the view stops at the top, where the normalized position is 1.
    wheel.scroll = {0, 50};
    Input::Queue(wheel);
    Frame();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

// A list that scrolls up and down inside a row that scrolls sideways: a drag on the list moves
// the list by its up-and-down part and the row by its sideways part.
TEST_F(EventSystemTest, ADragOnANestedListMovesEachViewAlongItsOwnAxis) {
    auto scrollView = [&](const char* name, GameObject* parent, Rect r, Vector2 content,
                          bool horizontal) {
        GameObject* view = Box(name, parent, r);
        view->AddComponent<RectMask>();
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->SetHorizontal(horizontal);
        scroll->SetVertical(!horizontal);
        GameObject* inside = world.CreateObject(std::string(name) + "Content", view);
        RectTransform* rect = RectOf(inside);
        // Both anchors are the same corner, so the size delta is the content's full size.
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta(content);
        scroll->SetContent(rect);
        return rect;
    };
    RectTransform* row = scrollView("row", nullptr, {0, 0, 300, 200}, {900, 200}, true);
    // row->Owner() is the row's content, which puts the list inside the scrolled part of the row.
    RectTransform* list = scrollView("list", row->Owner(), {20, 20, 200, 160}, {200, 600}, false);
    Press({100, 100});
    Move({90, 130});
    Move({60, 160});
    Release({60, 160});
    Frame();
    // From (100, 100) to (60, 160) is -40 across and 60 up, within the 600 and 440 the two views
    // can scroll.
    EXPECT_EQ(row->AnchoredPosition().x, -40) << "the sideways part moves the row";
    EXPECT_EQ(list->AnchoredPosition().y, 60) << "the up-and-down part moves the list";
    EXPECT_EQ(list->AnchoredPosition().x, 0);
}

}  // namespace
}  // namespace vantorra::engine::testing
