// Layout groups place the active children of their object (and those culled out of sight): one under the other (vertical), side
// by side (horizontal), or in a grid. Each child takes its preferred size (a LayoutElement's, a
// fitting layout group's content size, else its current size); with ControlChildWidth/Height the
// group stretches children across; with FitContent the group resizes its own object to its
// content along its main axis (as a scroll view's content needs). Canvas::UpdateLayouts runs them
// top-down before every hit test and every drawing.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/widgets/Text.h"

namespace vantorra::engine {

class GameObject;
class RectTransform;

class LayoutElement : public Component {
public:
    // Below 0: not set.
    float PreferredWidth() const { return preferredWidth_; }
    float PreferredHeight() const { return preferredHeight_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    // Set on a child that a ViewportCulling switched off: it keeps its cell while off.
    bool KeepPlaceWhenInactive() const { return keepPlaceWhenInactive_; }
    void SetKeepPlaceWhenInactive(bool v) { keepPlaceWhenInactive_ = v; }

private:
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    bool ignoreLayout_ = false;
    bool keepPlaceWhenInactive_ = false;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding GetPadding() const { return padding_; }
    void SetPadding(Padding padding) { padding_ = padding; }
    void SetPadding(float all) { padding_ = {all, all, all, all}; }
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool ControlChildWidth() const { return controlWidth_; }
    void SetControlChildWidth(bool v) { controlWidth_ = v; }
    bool ControlChildHeight() const { return controlHeight_; }
    void SetControlChildHeight(bool v) { controlHeight_ = v; }
    bool FitContent() const { return fitContent_; }
    void SetFitContent(bool v) { fitContent_ = v; }

    // The size the children need along axis 0 (x) or 1 (y), padding included.
    virtual float ContentSize(int axis) const = 0;
    virtual void Arrange() = 0;

    // Preferred size of a child along an axis (see the file comment).
    static float PreferredSize(const RectTransform& child, int axis);
    // Whether a child takes a place in its parent's layout: active (or culled out of sight, see
    // ViewportCulling), with a rect, not ignoring layout.
    static bool TakesPlace(const GameObject& child);
    // Arranges every layout group in the subtree, parents before children.
    static void ApplyTree(GameObject& root);

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* OwnRect() const;
    // Offset for a block of `used` in `available` along an axis, by the child alignment.
    float AlignOffset(int axis, float available, float used) const;

    Padding padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool fitContent_ = false;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float v) { spacing_ = v; }
    float ContentSize(int axis) const override;
    void Arrange() override;

private:
    float spacing_ = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float v) { spacing_ = v; }
    float ContentSize(int axis) const override;
    void Arrange() override;

private:
    float spacing_ = 0;
};

// Cells of CellSize; a cell height of 0 or less makes each row as tall as its tallest child.
// With no fixed column count, as many columns as fit; ControlChildWidth widens the cells to fill
// the row.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v) { cellSize_ = v; }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 v) { spacing_ = v; }
    int ColumnCount() const { return columns_; }
    void SetColumnCount(int columns) { columns_ = columns; }  // 0: as many as fit
    int Columns() const;
    float ContentSize(int axis) const override;
    void Arrange() override;

private:
    std::vector<float> RowHeights(const std::vector<RectTransform*>& children, int columns) const;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    int columns_ = 0;
};

}  // namespace vantorra::engine
