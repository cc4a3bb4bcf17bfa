// World drawing: things in the scene (not widgets) describe themselves as a list of flat shapes in
// screen pixels, through a projection, and the front end paints the list. The same drawable shows
// under the main camera, or fitted into a widget's rect when its object sits under a widget (a
// character model on a panel), in that canvas's drawing order.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantorra::engine {

class Camera;
class GameObject;
class World;

// Pixels of an image whose hue lies in [hueMin, hueMax] degrees with at least minSaturation are
// drawn in `to`'s hue and saturation, keeping their brightness (a side's team colour).
struct ImageRecolour {
    float hueMin = 0, hueMax = -1, minSaturation = 0.5f;
    Color to;

    bool Active() const { return hueMax >= hueMin; }
    bool operator==(const ImageRecolour&) const = default;
};

// An image file drawn into a quad; `origin` names where the content asked for it, for the
// warning when it cannot be decoded.
struct WorldImage {
    std::string path;
    std::string origin;
    ImageRecolour recolour;
    // Nearest-neighbour scaling, for pixel art.
    bool pixelArt = true;
    // The shapes right after this one that stand in for it: painted only when the image cannot
    // be drawn (a file that fails to decode), skipped when it can.
    int fallbackShapes = 0;
};

// Screen pixels, y up (as widgets and cameras count them).
struct WorldShape {
    enum class Kind { Polygon, Circle, Line, Gradient, Box, Image };
    Kind kind = Kind::Polygon;
    std::vector<Vector2> points;  // polygon: convex, in order; circle: centre; line: ends;
                                  // gradient, box: lower-left and upper-right corners; image:
                                  // where the image's top-left, top-right, bottom-right and
                                  // bottom-left corners go
    float radius = 0;
    float thickness = 0;  // a circle with a thickness is a ring
    Color color;     // an image's tint (white: as it is)
    Color topColor;  // gradient only
    WorldImage image;  // image only
};

class ShapeList {
public:
    void Polygon(std::vector<Vector2> points, Color color);
    void Circle(Vector2 centre, float radius, Color color);
    void Ring(Vector2 centre, float radius, float thickness, Color color);
    void Line(Vector2 from, Vector2 to, float thickness, Color color);
    // An axis-aligned ellipse as a polygon.
    void Ellipse(Vector2 centre, float radiusX, float radiusY, Color color, int segments = 20);
    void VerticalGradient(Vector2 min, Vector2 max, Color bottom, Color top);
    // An axis-aligned rectangle: what to fill large areas with, since a renderer fills those
    // fastest.
    void Box(Vector2 min, Vector2 max, Color color);
    // An image into the quad of its four corners (top-left, top-right, bottom-right, bottom-left
    // of the image), tinted.
    void Image(WorldImage image, std::vector<Vector2> corners, Color tint = Color::White());
    // Marks the shapes added after the image at `index` (up to now) as its stand-in.
    void EndImageFallback(std::size_t index);
    std::size_t Size() const { return shapes_.size(); }

    const std::vector<WorldShape>& Shapes() const { return shapes_; }
    bool Empty() const { return shapes_.empty(); }
    void Clear() { shapes_.clear(); }
    // Every point and radius together (empty rect when there is nothing).
    Rect Extent() const;

private:
    std::vector<WorldShape> shapes_;
};

// Maps world points to the screen for one drawing pass.
class WorldProjection {
public:
    virtual ~WorldProjection() = default;
    virtual Vector2 ToScreen(Vector3 world) const = 0;
    virtual bool InFront(Vector3 world) const = 0;
    // Larger is farther; what the painter sorts by.
    virtual float Depth(Vector3 world) const = 0;
    // The pixels drawn into: the camera's viewport or the widget's rect.
    virtual Rect Area() const = 0;
    // Pixels per world unit at that point, measured upright.
    float Scale(Vector3 world) const;
};

class CameraProjection final : public WorldProjection {
public:
    explicit CameraProjection(const Camera& camera) : camera_(camera) {}
    Vector2 ToScreen(Vector3 world) const override;
    bool InFront(Vector3 world) const override;
    float Depth(Vector3 world) const override;
    Rect Area() const override;

private:
    const Camera& camera_;
};

// A front view of one object's local space (x right, y up), scaled to fit a box of it into `rect`
// with its floor near the bottom.
class RectFitProjection final : public WorldProjection {
public:
    RectFitProjection(const GameObject& root, Vector3 localMin, Vector3 localMax, Rect rect);
    Vector2 ToScreen(Vector3 world) const override;
    bool InFront(Vector3) const override { return true; }
    float Depth(Vector3 world) const override;
    Rect Area() const override { return rect_; }

private:
    const GameObject& root_;
    Rect rect_;
    float scale_ = 1;
    Vector2 offset_;
};

class WorldDrawable : public Component {
public:
    virtual void Draw(const WorldProjection& view, ShapeList& shapes) const = 0;
    // The box of its object's local space that it draws in, for fitting it into a widget.
    virtual void LocalBounds(Vector3& min, Vector3& max) const {
        min = {-0.5f, 0, -0.5f};
        max = {0.5f, 1, 0.5f};
    }
    // Lower layers draw first (sky and ground, then marks on the ground, then the rest); within
    // a layer, the farther first.
    virtual int Layer() const { return 1; }
    // Added to the depth when sorting: a little negative puts it in front of what stands at the
    // same spot (an effect on a body).
    virtual float DepthBias() const { return 0; }
};

// Every live drawable of the world that is not under a widget, through the camera, sorted.
void DrawWorldView(const World& world, const Camera& camera, ShapeList& shapes);
// True when `object` holds its own world view under a widget: it has no rect transform while its
// parent has one. Its drawables then draw fitted into the parent's rect.
bool IsModelUnderWidget(const GameObject& object);
// The drawables of that object's subtree fitted into `rect`, sorted.
void DrawModelInRect(const GameObject& root, Rect rect, ShapeList& shapes);

}  // namespace vantorra::engine
