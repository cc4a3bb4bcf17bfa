// Painting world shapes.
#include "frontend/WorldPainter.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <imgui.h>

#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/WorldDrawing.h"
#include "frontend/ImColor.h"
#include "frontend/TextureCache.h"

namespace vantorra::frontend {

using namespace engine;

// Turns the world seen by its main camera into ImGui draw calls. Paint picks the camera, has
// DrawWorldView fill a shape list, and passes that list to PaintShapes, which can also be called
// directly with a list and an alpha. Shapes are drawn in list order, so later ones cover earlier
// ones, and y is flipped against the screen height on the way out. When the caller gives a
// backdrop, the opaque rectangles at the head of the list go there instead of into the draw list.
const Camera* WorldPainter::MainCamera(const World& world) {
    const Camera* first = nullptr;
    for (const Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->IsMain()) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

void WorldPainter::Paint(const World& world, std::vector<FlatFill>* backdrop) {
    const Camera* camera = MainCamera(world);
    if (camera == nullptr) return;
    ShapeList shapes;
    DrawWorldView(world, *camera, shapes);
    PaintShapes(shapes, 1, backdrop);
}

namespace {
// Clamps first, then rounds to the nearest byte: 0.5 gives 128, and 1 gives 255 without
// overflowing.
unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
// Only boxes and gradients qualify, as they are the upright rectangles a FlatFill can hold. The
// top colour is tested for boxes too, so a box with a translucent one is not opaque here.
bool Opaque(const WorldShape& shape, float alpha) {
    return alpha >= 1 && shape.color.a >= 1 && shape.topColor.a >= 1 &&
           (shape.kind == WorldShape::Kind::Box || shape.kind == WorldShape::Kind::Gradient);
}
}  // namespace

void WorldPainter::PaintShapes(const ShapeList& shapes, float alpha,
                               std::vector<FlatFill>* backdrop) {
    std::vector<ImVec2> points;
    // Once a shape fails the test this stays false, so later opaque boxes go to the draw list.
    // Moving them to the backdrop would put them under shapes they should cover.
    bool leading = backdrop != nullptr;
    auto flip = [this](Vector2 p) { return ImVec2{p.x, height_ - p.y}; };
    int skip = 0;
    for (const WorldShape& shape : shapes.Shapes()) {
        // The stand-ins of an image that was drawn.
        if (skip > 0) {
            --skip;
            continue;
        }
        leading = leading && Opaque(shape, alpha);
        if (leading) {
            // Gradients as flat strips, as below.
            const int strips = shape.kind == WorldShape::Kind::Gradient ? 24 : 1;
            // The first point is the lower left corner and the second the upper right; the shape's
            // colour belongs to the bottom and its top colour to the top.
            const float y0 = shape.points[0].y, y1 = shape.points[1].y;
            for (int i = 0; i < strips; ++i) {
                const float t0 = static_cast<float>(i) / static_cast<float>(strips);
                const float t1 = static_cast<float>(i + 1) / static_cast<float>(strips);
                const float tm = (t0 + t1) / 2;
                const Color a = shape.color, b = shape.topColor;
                // The larger t is higher on screen and so has the smaller y after the flip. With a
                // screen height of 720 and a gradient from 0 to 240, the first strip runs from 710
                // to 720.
                backdrop->push_back({shape.points[0].x, height_ - (y0 + (y1 - y0) * t1),
                                     shape.points[1].x, height_ - (y0 + (y1 - y0) * t0),
                                     Byte(a.r + (b.r - a.r) * tm), Byte(a.g + (b.g - a.g) * tm),
                                     Byte(a.b + (b.b - a.b) * tm)});
            }
            continue;
        }
        const ImU32 colour = ToU32(shape.color, alpha);
        switch (shape.kind) {
            case WorldShape::Kind::Polygon:
                points.clear();
                for (const Vector2 p : shape.points) points.push_back(flip(p));
                list_.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), colour);
                break;
            // A radius of 20 gives 16 segments; a radius of 5 is raised to 10 and one of 100 cut
            // to 40.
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
            case WorldShape::Kind::Image: {
                if (textures_ == nullptr) break;  // its stand-ins follow
                TextureOptions options;
                options.recolour = shape.image.recolour;
                options.pixelArt = shape.image.pixelArt;
                options.origin = shape.image.origin;
                SDL_Texture* texture = textures_->Get(shape.image.path, options);
                if (texture == nullptr) break;  // its stand-ins follow
                // Set only once a texture is in hand. With three fallback shapes the next three
                // list entries are passed over; on the early breaks above it stays 0 and they are
                // drawn.
                skip = shape.image.fallbackShapes;
                list_.AddImageQuad(reinterpret_cast<ImTextureID>(texture), flip(shape.points[0]),
                                   flip(shape.points[1]), flip(shape.points[2]),
                                   flip(shape.points[3]), {0, 0}, {1, 0}, {1, 1}, {0, 1},
                                   colour);
                break;
            }
            case WorldShape::Kind::Box:
                // ImGui wants the upper left corner first, so the y values are swapped between the
                // points: at height 720, a box from (10, 20) to (50, 60) becomes (10, 660) to (50,
                // 700).
                list_.AddRectFilled(flip({shape.points[0].x, shape.points[1].y}),
                                    flip({shape.points[1].x, shape.points[0].y}), colour);
                break;
            case WorldShape::Kind::Gradient: {
                // Flat strips rather than one shaded quad: SDL fills a flat rectangle as a
                // rectangle, but rasterises any other triangles pixel by pixel.
                constexpr int kStrips = 24;
                const float y0 = shape.points[0].y, y1 = shape.points[1].y;
                for (int i = 0; i < kStrips; ++i) {
                    const float t0 = static_cast<float>(i) / kStrips;
                    const float t1 = static_cast<float>(i + 1) / kStrips;
                    const float tm = (t0 + t1) / 2;
                    const Color c{shape.color.r + (shape.topColor.r - shape.color.r) * tm,
                                  shape.color.g + (shape.topColor.g - shape.color.g) * tm,
                                  shape.color.b + (shape.topColor.b - shape.color.b) * tm,
                                  shape.color.a + (shape.topColor.a - shape.color.a) * tm};
                    // One strip's upper edge is computed exactly as the next one's lower edge, so
                    // no gap opens between them. Alpha is blended along with the colour, as
                    // translucent gradients come this way.
                    list_.AddRectFilled(flip({shape.points[0].x, y0 + (y1 - y0) * t1}),
                                        flip({shape.points[1].x, y0 + (y1 - y0) * t0}),
                                        ToU32(c, alpha));
                }
                break;
            }
        }
    }
}

}  // namespace vantorra::frontend
