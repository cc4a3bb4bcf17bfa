// WorldPainter: paints the scene's world view (engine/widgets/WorldDrawing.h) under the canvases:
// the drawables seen by the world's main camera, sorted by layer and depth, and, for the widget
// painter, the shapes of a model shown on a widget. Screen space is y-up; ImGui's is y-down.
#pragma once

#include <vector>

struct ImDrawList;

namespace vantorra::engine {
class Camera;
class ShapeList;
class World;
}  // namespace vantorra::engine

namespace vantorra::frontend {

// A flat opaque rectangle in ImGui space (y down) with 0..255 colour bytes.
struct FlatFill {
    float x0, y0, x1, y1;
    unsigned char r, g, b;
};

class TextureCache;

class WorldPainter {
public:
    // Without textures, image shapes draw nothing (their drawable draws its fallback itself only
    // when the image is unknown to the content, not when a renderer lacks them).
    WorldPainter(ImDrawList& list, float screenHeight, TextureCache* textures = nullptr)
        : list_(list), height_(screenHeight), textures_(textures) {}

    // The main camera of that world (the first live one marked main, else the first live one).
    static const engine::Camera* MainCamera(const engine::World& world);
    // Nothing without a camera. With `backdrop`, the opaque rectangles the view starts with (sky
    // and ground) go there instead, for the caller to fill straight after clearing: filling the
    // whole screen through the triangle path is the dearest thing a software renderer does.
    void Paint(const engine::World& world, std::vector<FlatFill>* backdrop = nullptr);
    void PaintShapes(const engine::ShapeList& shapes, float alpha = 1,
                     std::vector<FlatFill>* backdrop = nullptr);

private:
    ImDrawList& list_;
    float height_;
    TextureCache* textures_;
};

}  // namespace vantorra::frontend
