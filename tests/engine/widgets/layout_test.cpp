// Rect transforms (anchors, stretch, pivot, canvas scale) and layout groups.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/ScrollRect.h"

namespace vantorra::engine::testing {
namespace {

using LayoutTest = WidgetFixture;

// Checks where rects end up once anchors, pivots, canvas scale, layout groups and scrolling have
// been worked out. Each test builds a small tree in the fixture's world, reads positions back as
// {x, y, width, height} with y counting up from the bottom, and compares them with numbers worked
// out by hand. Anchors and scale are read straight after a change, while the group tests call
// Canvas::UpdateLayouts first, because the groups place their children in that pass.
TEST_F(LayoutTest, AnchorsStretchAndHang) {
    GameObject* parent = Box("parent", nullptr, {100, 100, 400, 300});
    GameObject* child = world.CreateObject("child", parent);
    RectTransform* rect = RectOf(child);
    rect->Stretch(10, 10, 10, 10);
    EXPECT_EQ(rect->GetRect(), (Rect{110, 110, 380, 280}));
    RectOf(parent)->SetSizeDelta({600, 300});  // stretching follows the parent
    EXPECT_EQ(rect->GetRect(), (Rect{110, 110, 580, 280}));

    // The anchor {0.5, 1} is the parent's top centre, at x = 100 + 600 / 2 = 400 and y = 100 + 300
    // = 400. The offset lowers that point to 392, and the pivot sits on the same corner fraction,
    // so the rect starts at 400 - 50 = 350 and 392 - 40 = 352.
    rect->SetFixed({0.5f, 1}, {0, -8}, {100, 40});
    EXPECT_EQ(rect->GetRect(), (Rect{350, 352, 100, 40}));
    rect->SetPosition({0, 0});  // moves the pivot (top centre) to the screen origin
    EXPECT_EQ(rect->GetRect(), (Rect{-50, -40, 100, 40}));
}

TEST_F(LayoutTest, CanvasScaleKeepsAReferenceLayoutReadable) {
    canvas->SetReferenceResolution({500, 400});  // the screen is twice that
    GameObject* box = Box("box", nullptr, {10, 10, 100, 50});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    EXPECT_EQ(RectOf(box)->ScreenRect(), (Rect{20, 20, 200, 100}));
    // The box covers x 20 to 220 and y 20 to 120 on the screen. The first point hits only if the
    // raycast uses the scaled rect, since unscaled the box would end at x = 110, and the second
    // lies 10 past the right edge.
    EXPECT_EQ(events->Raycast({210, 110}), box);
    EXPECT_EQ(events->Raycast({230, 50}), nullptr);
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndFitsItsContent) {
    GameObject* list = world.CreateObject("list", canvasObject);
    // The pivot is the top left corner, so when the group changes the height from 10 to 130 the
    // list grows downwards and its top stays at 800.
    RectOf(list)->SetFixed({0, 1}, {0, 0}, {300, 10});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->SetPadding(10);
    group->SetSpacing(5);
    group->SetControlChildWidth(true);
    group->SetFitContent(true);
    std::vector<RectTransform*> rows;
    for (float h : {30.0f, 50.0f, 20.0f}) {
        GameObject* row = world.CreateObject("row", list);
        RectOf(row)->SetSizeDelta({40, h});
        rows.push_back(RectOf(row));
    }
    GameObject* hidden = world.CreateObject("hidden", list);
    RectOf(hidden)->SetSizeDelta({40, 999});
    // An inactive child takes no part in the layout. If it did, its 999 and one more gap of 5
    // would show up in the fitted height.
    hidden->SetActive(false);
    Canvas::UpdateLayouts(world);
    // Top of the screen is y = 800; the list hangs from there.
    EXPECT_EQ(RectOf(list)->GetRect(), (Rect{0, 800 - 130, 300, 130}));
    EXPECT_EQ(rows[0]->GetRect(), (Rect{10, 800 - 40, 280, 30}));
    EXPECT_EQ(rows[1]->GetRect(), (Rect{10, 800 - 95, 280, 50}));
    EXPECT_EQ(rows[2]->GetRect(), (Rect{10, 800 - 120, 280, 20}));
}

TEST_F(LayoutTest, HorizontalGroupCentresAndGridFlowsIntoRows) {
    GameObject* bar = Box("bar", nullptr, {0, 0, 300, 100});
    auto* row = bar->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(10);
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    GameObject* a = Box("a", bar, {0, 0, 50, 20});
    GameObject* b = Box("b", bar, {0, 0, 70, 40});
    Canvas::UpdateLayouts(world);
    // Both children and the gap take 50 + 10 + 70 = 130, so the run starts at (300 - 130) / 2 = 85
    // and b follows at 85 + 50 + 10 = 145. Vertically each child is centred by itself: (100 - 20)
    // / 2 = 40 and (100 - 40) / 2 = 30.
    EXPECT_EQ(RectOf(a)->GetRect(), (Rect{85, 40, 50, 20}));
    EXPECT_EQ(RectOf(b)->GetRect(), (Rect{145, 30, 70, 40}));

    GameObject* grid = Box("grid", nullptr, {0, 0, 350, 400});
    auto* cells = grid->AddComponent<GridLayoutGroup>();
    cells->SetCellSize({100, 50});
    cells->SetSpacing({10, 10});
    std::vector<GameObject*> items;
    for (int i = 0; i < 5; ++i) items.push_back(Box("cell", grid, {0, 0, 1, 1}));
    Canvas::UpdateLayouts(world);
    // Three cells need 3 * 100 + 2 * 10 = 320 of the 350, and a fourth would need 430. Rows fill
    // from the top, so the first is at 400 - 50 = 350 and the fourth item opens the next at 350 -
    // 10 - 50 = 290.
    EXPECT_EQ(cells->Columns(), 3);
    EXPECT_EQ(RectOf(items[2])->GetRect(), (Rect{220, 350, 100, 50}));
    EXPECT_EQ(RectOf(items[3])->GetRect(), (Rect{0, 290, 100, 50}));
}

TEST_F(LayoutTest, ScrollViewStaysInRangeAndScrollsItemsIntoView) {
    GameObject* view = Box("view", nullptr, {0, 0, 200, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = world.CreateObject("content", view);
    RectTransform* contentRect = RectOf(content);
    // The content hangs from the top edge of the view and shares its width, so a larger anchored y
    // moves it up and shows what lies further down.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0, 1});
    contentRect->SetSizeDelta({0, 400});
    scroll->SetContent(contentRect);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    contentRect->SetAnchoredPosition({0, 1000});
    scroll->Clamp();
    // The content is 400 high in a view of 100, which leaves 300 to scroll. The position 1000 is
    // cut to that, and the normalised value runs the other way: 1 at the top, 0 at the bottom.
    EXPECT_EQ(contentRect->AnchoredPosition(), (Vector2{0, 300}));
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_EQ(contentRect->AnchoredPosition(), (Vector2{0, 0}));

    GameObject* item = world.CreateObject("item", content);
    RectOf(item)->PlaceInParent(0, 250, 200, 30);
    scroll->ScrollIntoView(*RectOf(item));
    // Only the bounds are checked, not the exact place: the view covers y 0 to 100, so any scroll
    // offset that shows the whole item passes.
    const Rect shown = RectOf(item)->GetRect();
    EXPECT_GE(shown.y, 0);
    EXPECT_LE(shown.y + shown.height, 100);
}

}  // namespace
}  // namespace vantorra::engine::testing
