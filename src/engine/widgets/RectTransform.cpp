// RectTransform geometry.
#include "engine/widgets/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Screen.h"

namespace vantorra::engine {

namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// Null in gives null out; otherwise the result is the object's existing rectangle or a newly added
// one with default anchors and size.
RectTransform* RectOf(GameObject* object) {
    if (object == nullptr) return nullptr;
    if (auto* rect = object->GetComponent<RectTransform>()) return rect;
    return object->AddComponent<RectTransform>();
}

// The cached result is keyed on the parent pointer and its component count. The count starts at
// the largest size_t, so the first call does a real lookup, even without a parent.
RectTransform* RectTransform::ParentRectTransform() const {
    const GameObject* parent = Owner()->Parent();
    const size_t count = parent != nullptr ? parent->Components().size() : 0;
    if (parent != parentSeen_ || count != parentComponentsSeen_) {
        parentSeen_ = parent;
        parentComponentsSeen_ = count;
        parentRect_ = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    }
    return parentRect_.Get();
}

Canvas* RectTransform::OwnCanvas() const {
    const size_t count = Owner()->Components().size();
    if (count != ownComponentsSeen_) {
        ownComponentsSeen_ = count;
        canvas_ = Owner()->GetComponent<Canvas>();
    }
    return canvas_.Get();
}

// Each canvas met on the way up replaces the one before, so the topmost wins. The first loop uses
// the cached lookups and ends at the first parent without a RectTransform; top remembers where the
// second loop must go on.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    const RectTransform* rect = this;
    const GameObject* top = Owner();
    for (; rect != nullptr; rect = rect->ParentRectTransform()) {
        if (Canvas* canvas = rect->OwnCanvas()) found = canvas;
        top = rect->Owner();
    }
    // Above the last RectTransform there may still be plain objects holding a canvas.
    for (const GameObject* o = top->Parent(); o != nullptr; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) found = canvas;
    }
    return found;
}

// Without a canvas the scale is 1, so canvas units equal pixels.
float RectTransform::CanvasScale() const {
    const Canvas* canvas = RootCanvas();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* parentRect = ParentRectTransform()) return parentRect->GetRect();
    // Without a parent rectangle the whole screen stands in: 1920x1080 at scale 2 becomes 960x540
    // units.
    const float scale = CanvasScale();
    return {0, 0, static_cast<float>(Screen::Width()) / scale,
            static_cast<float>(Screen::Height()) / scale};
}

Rect RectTransform::GetRect() const {
    const Canvas* canvas = OwnCanvas();
    // A root canvas fills the screen whatever its own anchors say. A nested canvas is laid out
    // like any other rectangle.
    if (canvas != nullptr && canvas->IsRoot()) {
        const float scale = canvas->ScaleFactor();
        return {0, 0, static_cast<float>(Screen::Width()) / scale,
                static_cast<float>(Screen::Height()) / scale};
    }
    // Recurses up the parents on every call; the rectangle itself isn't cached, so a change to an
    // ancestor shows at once.
    const Rect p = ParentRect();
    const float minX = p.x + p.width * anchorMin_.x;
    const float maxX = p.x + p.width * anchorMax_.x;
    const float minY = p.y + p.height * anchorMin_.y;
    const float maxY = p.y + p.height * anchorMax_.y;
    // sizeDelta is added to the span between the anchors. In a parent 400 wide at x 0, anchors
    // 0.25 and 0.75 span 100 to 300; with sizeDelta 20, pivot 0.5 and position 0, the width is
    // 220, the pivot 200 and the left edge 90.
    const float width = (maxX - minX) + sizeDelta_.x;
    const float height = (maxY - minY) + sizeDelta_.y;
    const float pivotX = Lerp(minX, maxX, pivot_.x) + anchoredPosition_.x;
    const float pivotY = Lerp(minY, maxY, pivot_.y) + anchoredPosition_.y;
    return {pivotX - width * pivot_.x, pivotY - height * pivot_.y, width, height};
}

Vector2 RectTransform::Size() const {
    const Rect r = GetRect();
    return {r.width, r.height};
}

Rect RectTransform::ScreenRect() const {
    const Rect r = GetRect();
    const float s = CanvasScale();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ +
           Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left corner and leaves OffsetMax as it was. With size 100, pivot 0.5 and
// position 0, going from -50 to -30 gives size 80 and position 10, so the far offset stays 50. The
// difference must be taken before either field changes.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
}

// The mirror case: the size grows by the difference and the pivot's share of it moves the
// position, so OffsetMin stays put.
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // Uneven margins shift the centre: left 30 and right 10 give sizeDelta -40 and position 10,
    // hence offsets 30 and -10.
    anchoredPosition_ = {(left - right) / 2, (bottom - top) / 2};
}

void RectTransform::SetFixed(Vector2 anchorAndPivot, Vector2 position, Vector2 size) {
    anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
}

// Solves GetRect's width or height formula for sizeDelta: size 300 in a parent 400 wide with
// anchors 0 and 1 stores -100. The position is untouched, so the box grows or shrinks around its
// pivot.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect p = ParentRect();
    if (axis == 0) {
        sizeDelta_.x = size - p.width * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - p.height * (anchorMax_.y - anchorMin_.y);
    }
}

// The pivot is kept and allowed for in the position; y is negated because it points up. Left 10,
// top 20 and size 100x40 with a centred pivot give (60, -40).
void RectTransform::PlaceInParent(float left, float top, float width, float height) {
    anchorMin_ = anchorMax_ = {0, 1};
    sizeDelta_ = {width, height};
    anchoredPosition_ = {left + width * pivot_.x, -top - height * (1 - pivot_.y)};
}

Vector2 RectTransform::Position() const {
    const Rect r = ScreenRect();
    return {r.x + r.width * pivot_.x, r.y + r.height * pivot_.y};
}

void RectTransform::SetPosition(Vector2 screenPoint) {
    const float s = CanvasScale();
    // The difference is in pixels while anchoredPosition_ is in canvas units: 30 pixels at scale 2
    // move it by 15. A scale of 0 or less is replaced by 1 to avoid a bad division.
    const Vector2 delta = (screenPoint - Position()) / (s > 0 ? s : 1);
    anchoredPosition_ += delta;
}

void RectTransform::GetScreenCorners(Vector2& lowerLeft, Vector2& upperRight) const {
    const Rect r = ScreenRect();
    lowerLeft = {r.x, r.y};
    upperRight = {r.x + r.width, r.y + r.height};
}

}  // namespace vantorra::engine
