// RectTransform: a widget's rectangle inside its parent's, by anchors, pivot, size and anchored
// position. Rectangles are in canvas units (screen pixels divided by the canvas scale), origin at
// the lower-left, y up; the Screen* calls answer in screen pixels.
//
// Worked example: in a 400x300 parent, anchors (0,0)-(1,1) with sizeDelta (-20,-20) stretch over
// the parent minus 10 on every side: 380x280 at (10,10). Anchors (0.5,1)-(0.5,1), pivot (0.5,1),
// anchoredPosition (0,-8), sizeDelta (100,40) hang a 100x40 box centred 8 units below the top edge.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace vantorra::engine {

class Canvas;
class GameObject;

class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min, anchorMax_ = max; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

    // Distances of the lower-left / upper-right corners from their anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Stretch over the whole parent, less the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // A fixed-size box at one anchor point (pivot at the same point).
    void SetFixed(Vector2 anchorAndPivot, Vector2 position, Vector2 size);
    // Size along axis 0 (x) or 1 (y), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fixed size, placed by its left/top distance from the parent's upper-left corner (layouts).
    void PlaceInParent(float left, float top, float width, float height);

    // --- computed ---
    Rect GetRect() const;     // canvas units
    Rect ParentRect() const;  // canvas units
    Vector2 Size() const;     // canvas units
    float CanvasScale() const;
    Rect ScreenRect() const;  // pixels
    // Screen position of the pivot, as a window is moved by.
    Vector2 Position() const;
    void SetPosition(Vector2 screenPoint);
    void GetScreenCorners(Vector2& lowerLeft, Vector2& upperRight) const;
    Canvas* RootCanvas() const;

    // The parent's RectTransform (nullptr when it has none) and this object's own Canvas, looked up
    // again only when the parent or a component list changed: geometry is asked for many times
    // per frame, and component lookups are type casts.
    RectTransform* ParentRectTransform() const;
    Canvas* OwnCanvas() const;

private:
    mutable const GameObject* parentSeen_ = nullptr;
    mutable size_t parentComponentsSeen_ = static_cast<size_t>(-1);
    mutable Ref<RectTransform> parentRect_;
    mutable size_t ownComponentsSeen_ = static_cast<size_t>(-1);
    mutable Ref<Canvas> canvas_;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
};

// The RectTransform of an object, added when missing.
RectTransform* RectOf(GameObject* object);

}  // namespace vantorra::engine
