// WorldPainter: paints the scene's world view (engine/widgets/WorldDrawing.h) under the canvases:
// the drawables seen by the world's main camera, sorted by layer and depth, and, for the widget
// painter, the shapes of a model shown on a widget. Screen space is y-up; ImGui's is y-down.
#pragma once

struct ImDrawList;

namespace vantorra::engine {
class Camera;
class ShapeList;
class World;
}  // namespace vantorra::engine

namespace vantorra::frontend {

class WorldPainter {
public:
    WorldPainter(ImDrawList& list, float screenHeight) : list_(list), height_(screenHeight) {}

    // The main camera of that world (the first live one marked main, else the first live one).
    static const engine::Camera* MainCamera(const engine::World& world);
    // Nothing without a camera.
    void Paint(const engine::World& world);
    void PaintShapes(const engine::ShapeList& shapes, float alpha = 1);

private:
    ImDrawList& list_;
    float height_;
};

}  // namespace vantorra::frontend
