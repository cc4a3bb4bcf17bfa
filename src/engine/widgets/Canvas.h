// Canvas: the root of a screen-space widget tree. It covers the whole screen; with a reference
// resolution it scales its units so a layout made for 1280x720 stays readable on other sizes.
// Root canvases draw in order of SortingOrder (then creation); inside a canvas, the tree order is
// the drawing order (later siblings on top), and the event system hits the topmost widget first.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantorra::engine {

class World;

class Canvas : public Component {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // (0, 0) keeps one unit per pixel.
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 size) { referenceResolution_ = size; }
    // 0 follows the width, 1 the height, in between a blend (on a log scale).
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = match; }
    float ScaleFactor() const;
    // No canvas above it.
    bool IsRoot() const;

    // Live root canvases of the world, in drawing order.
    static std::vector<Canvas*> RootCanvases(const World& world);
    // Applies the layout groups of every canvas (run before hit testing and drawing).
    static void UpdateLayouts(const World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    Vector2 referenceResolution_;
    float match_ = 0.5f;
    long long serial_ = 0;
};

}  // namespace vantorra::engine
