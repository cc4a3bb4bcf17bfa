// Shape lists, projections and the sorted drawing passes.
#include "engine/widgets/WorldDrawing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::engine {

// Builds lists of flat shapes for world objects and runs the sorted passes that fill them. The
// ShapeList methods append at most one shape per call and drop input that fails their size or
// content checks. DrawWorldView gathers the active drawables outside widgets and views them
// through a camera, while DrawModelInRect gathers one object's subtree, measures its bounds and
// fits them into a rect. Both end in DrawSorted, which hands each drawable the projection and the
// same list, so shapes enter the list in sorted order.
void ShapeList::Polygon(std::vector<Vector2> points, Color color) {
    if (points.size() < 3 || color.a <= 0.002f) return;
    shapes_.push_back({WorldShape::Kind::Polygon, std::move(points), 0, 0, color, color, {}});
}

void ShapeList::Circle(Vector2 centre, float radius, Color color) {
    if (radius <= 0 || color.a <= 0.002f) return;
    shapes_.push_back({WorldShape::Kind::Circle, {centre}, radius, 0, color, color, {}});
}

// Stored as a Circle whose thickness is above zero. Zero thickness is refused because such a shape
// would read as a filled circle.
void ShapeList::Ring(Vector2 centre, float radius, float thickness, Color color) {
    if (radius <= 0 || thickness <= 0 || color.a <= 0.002f) return;
    shapes_.push_back({WorldShape::Kind::Circle, {centre}, radius, thickness, color, color, {}});
}

void ShapeList::Line(Vector2 from, Vector2 to, float thickness, Color color) {
    if (thickness <= 0 || color.a <= 0.002f) return;
    shapes_.push_back({WorldShape::Kind::Line, {from, to}, 0, thickness, color, color, {}});
}

void ShapeList::Ellipse(Vector2 centre, float radiusX, float radiusY, Color color, int segments) {
    if (radiusX <= 0 || radiusY <= 0) return;
    // Keeps a tiny or negative count from giving a broken outline or a division by zero below.
    segments = std::max(segments, 6);
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({centre.x + std::cos(a) * radiusX, centre.y + std::sin(a) * radiusY});
    }
    // Polygon makes the alpha check that is not repeated here.
    Polygon(std::move(points), color);
}

void ShapeList::VerticalGradient(Vector2 min, Vector2 max, Color bottom, Color top) {
    // Alpha is not tested as it is in Box, since one end may be clear while the other shows.
    if (max.x <= min.x || max.y <= min.y) return;
    shapes_.push_back({WorldShape::Kind::Gradient, {min, max}, 0, 0, bottom, top, {}});
}

void ShapeList::Box(Vector2 min, Vector2 max, Color color) {
    if (max.x <= min.x || max.y <= min.y || color.a <= 0.002f) return;
    shapes_.push_back({WorldShape::Kind::Box, {min, max}, 0, 0, color, color, {}});
}

void ShapeList::Image(WorldImage image, std::vector<Vector2> corners, Color tint) {
    if (image.path.empty() || corners.size() != 4 || tint.a <= 0.002f) return;
    WorldShape shape{WorldShape::Kind::Image, std::move(corners), 0, 0, tint, tint, {}};
    shape.image = std::move(image);
    shapes_.push_back(std::move(shape));
}

void ShapeList::EndImageFallback(std::size_t index) {
    if (index >= shapes_.size() || shapes_[index].kind != WorldShape::Kind::Image) return;
    shapes_[index].image.fallbackShapes = static_cast<int>(shapes_.size() - index - 1);
}

Rect ShapeList::Extent() const {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (const WorldShape& shape : shapes_) {
        // Half the stroke lies outside the outline: a ring of radius 10 and thickness 4 reaches 12
        // from its centre, a line of thickness 4 reaches 2 to each side.
        const float grow = shape.radius + shape.thickness / 2;
        for (const Vector2 p : shape.points) {
            x0 = std::min(x0, p.x - grow);
            y0 = std::min(y0, p.y - grow);
            x1 = std::max(x1, p.x + grow);
            y1 = std::max(y1, p.y + grow);
        }
    }
    // Without a single point the bounds keep their inverted starting values.
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Projects the point and another one unit above it, so the result follows whatever ToScreen does;
// a camera looking steeply down gives a smaller scale.
float WorldProjection::Scale(Vector3 world) const {
    const Vector2 a = ToScreen(world), b = ToScreen(world + Vector3::Up());
    return (b - a).Length();
}

Vector2 CameraProjection::ToScreen(Vector3 world) const {
    const Vector3 p = camera_.WorldToScreenPoint(world);
    return {p.x, p.y};
}
bool CameraProjection::InFront(Vector3 world) const {
    return camera_.WorldToScreenPoint(world).z > camera_.NearClipPlane();
}
float CameraProjection::Depth(Vector3 world) const {
    return camera_.WorldToScreenPoint(world).z;
}
Rect CameraProjection::Area() const {
    return camera_.PixelRect();
}

RectFitProjection::RectFitProjection(const GameObject& root, Vector3 localMin, Vector3 localMax,
                                     Rect rect)
    : root_(root), rect_(rect) {
    // A flat or single-point box would otherwise divide by zero in the scale.
    const float w = std::max(localMax.x - localMin.x, 1e-3f);
    const float h = std::max(localMax.y - localMin.y, 1e-3f);
    // A little air around it, so a bob or a raised weapon stays inside.
    scale_ = std::min(rect.width / w, rect.height / h) * 0.85f;
    // Puts the middle of the box on the middle of the rect. For a box 1 wide and 2 high in a 100
    // by 100 rect, the scale is min(100, 50) * 0.85 = 42.5, so the model stands 85 pixels high
    // with 7.5 free above and below.
    const float midX = (localMin.x + localMax.x) / 2, midY = (localMin.y + localMax.y) / 2;
    offset_ = {rect.x + rect.width / 2 - midX * scale_, rect.y + rect.height / 2 - midY * scale_};
}

Vector2 RectFitProjection::ToScreen(Vector3 world) const {
    const Vector3 local = root_.InverseTransformPoint(world);
    return {offset_.x + local.x * scale_, offset_.y + local.y * scale_};
}

float RectFitProjection::Depth(Vector3 world) const {
    return root_.InverseTransformPoint(world).z;
}

namespace {

// One drawable with its sort keys, the depth already including its bias. The pointer is borrowed
// for a single pass.
struct Entry {
    const WorldDrawable* drawable;
    int layer;
    float depth;
};

void DrawSorted(std::vector<Entry>& entries, const WorldProjection& view, ShapeList& shapes) {
    // Stable, so drawables with equal layer and depth keep the order they were gathered in. Layer
    // wins over depth: layer 0 at depth 5 comes before layer 1 at depth 9, then layer 1 at depth
    // 3.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.depth > b.depth;
    });
    for (const Entry& e : entries) e.drawable->Draw(view, shapes);
}

// Looks at the object itself and then at every ancestor, so a model nested at any depth below a
// widget stays out of the camera's view.
bool UnderWidget(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o->GetComponent<RectTransform>() != nullptr) return true;
    }
    return false;
}

}  // namespace

void DrawWorldView(const World& world, const Camera& camera, ShapeList& shapes) {
    const CameraProjection view(camera);
    std::vector<Entry> entries;
    for (WorldDrawable* drawable : world.FindObjectsOfType<WorldDrawable>()) {
        if (!drawable->IsActiveAndEnabled() || UnderWidget(*drawable->Owner())) continue;
        const Vector3 at = drawable->Owner()->Position();
        // A body at depth 5 and an effect there with bias -0.1 sort as 5 and 4.9, so the effect is
        // drawn later, on top.
        entries.push_back({drawable, drawable->Layer(), view.Depth(at) + drawable->DepthBias()});
    }
    DrawSorted(entries, view, shapes);
}

// True just for the top object of a model. A child further down has a parent without a rect
// transform, so the subtree is not taken for several models.
bool IsModelUnderWidget(const GameObject& object) {
    return object.GetComponent<RectTransform>() == nullptr && object.Parent() != nullptr &&
           object.Parent()->GetComponent<RectTransform>() != nullptr;
}

void DrawModelInRect(const GameObject& root, Rect rect, ShapeList& shapes) {
    if (rect.width <= 0 || rect.height <= 0) return;
    std::vector<WorldDrawable*> drawables = root.GetComponentsInChildren<WorldDrawable>();
    if (drawables.empty()) return;
    Vector3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const WorldDrawable* drawable : drawables) {
        if (!drawable->IsActiveAndEnabled()) continue;
        Vector3 min, max;
        drawable->LocalBounds(min, max);
        // Each bit of the counter picks max or min on one axis: corner 5 (binary 101) is max x,
        // min y, max z. All eight are needed because a rotated child can have any of them as its
        // extreme in the root's space.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                                corner & 4 ? max.z : min.z};
            const Vector3 p = root.InverseTransformPoint(drawable->Owner()->TransformPoint(local));
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    // Still inverted when every drawable was inactive, so there is nothing to fit.
    if (hi.x < lo.x) return;
    const RectFitProjection view(root, lo, hi, rect);
    std::vector<Entry> entries;
    for (const WorldDrawable* drawable : drawables) {
        if (!drawable->IsActiveAndEnabled()) continue;
        entries.push_back({drawable, drawable->Layer(),
                           view.Depth(drawable->Owner()->Position()) + drawable->DepthBias()});
    }
    DrawSorted(entries, view, shapes);
}

}  // namespace vantorra::engine
