// Painting world shapes.
#include "frontend/WorldPainter.h"

#include <algorithm>
#include <vector>

#include <imgui.h>

#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/WorldDrawing.h"

namespace vantorra::frontend {

using namespace engine;

namespace {
ImU32 ToU32(Color c, float alpha) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}
}  // namespace

const Camera* WorldPainter::MainCamera(const World& world) {
    const Camera* first = nullptr;
    for (const Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->IsMain()) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

void WorldPainter::Paint(const World& world) {
    const Camera* camera = MainCamera(world);
    if (camera == nullptr) return;
    ShapeList shapes;
    DrawWorldView(world, *camera, shapes);
    PaintShapes(shapes);
}

void WorldPainter::PaintShapes(const ShapeList& shapes, float alpha) {
    std::vector<ImVec2> points;
    for (const WorldShape& shape : shapes.Shapes()) {
        auto flip = [this](Vector2 p) { return ImVec2{p.x, height_ - p.y}; };
        const ImU32 colour = ToU32(shape.color, alpha);
        switch (shape.kind) {
            case WorldShape::Kind::Polygon:
                points.clear();
                for (const Vector2 p : shape.points) points.push_back(flip(p));
                list_.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), colour);
                break;
            case WorldShape::Kind::Circle: {
                // Few segments for small circles: the software renderer pays per triangle.
                const int segments = std::clamp(static_cast<int>(shape.radius * 0.8f), 10, 40);
                if (shape.thickness > 0)
                    list_.AddCircle(flip(shape.points[0]), shape.radius, colour, segments,
                                    shape.thickness);
                else
                    list_.AddCircleFilled(flip(shape.points[0]), shape.radius, colour, segments);
                break;
            }
            case WorldShape::Kind::Line:
                list_.AddLine(flip(shape.points[0]), flip(shape.points[1]), colour,
                              shape.thickness);
                break;
            case WorldShape::Kind::Gradient: {
                const ImU32 top = ToU32(shape.topColor, alpha);
                const ImVec2 a = flip({shape.points[0].x, shape.points[1].y});
                const ImVec2 b = flip({shape.points[1].x, shape.points[0].y});
                list_.AddRectFilledMultiColor(a, b, top, top, colour, colour);
                break;
            }
        }
    }
}

}  // namespace vantorra::frontend
