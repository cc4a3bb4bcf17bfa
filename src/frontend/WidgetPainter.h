// WidgetPainter: draws the world's canvases into an ImGui draw list, walking them as the event
// system hit-tests them (engine/widgets/CanvasWalk.h): images (rounded, outlined, shadowed,
// filled, with glyph or PNG sprites), texts (wrapped and aligned line by line), and the focus ring
// and caret of the focused input field, and models placed under widgets (fitted to the widget). Screen space is y-up; ImGui's is y-down, flipped here.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/Math.h"

struct ImDrawList;
struct ImFont;

namespace vantorra::engine {
class World;
class Image;
class Text;
struct WidgetVisit;
}  // namespace vantorra::engine

namespace vantorra::frontend {

class FontSet;
class TextureCache;

class WidgetPainter {
public:
    WidgetPainter(ImDrawList& list, const FontSet& fonts, TextureCache& textures,
                  float screenHeight, double time)
        : list_(list), fonts_(fonts), textures_(textures), height_(screenHeight), time_(time) {}

    void Paint(const engine::World& world);
    // Where the glyphs of each drawn text went (screen pixels, y up), for the layout check.
    using InkBoxes = std::map<const engine::Text*, engine::Rect>;
    void RecordInk(InkBoxes* boxes) { inkBoxes_ = boxes; }

private:
    void Enter(const engine::WidgetVisit& visit);
    void Leave(const engine::WidgetVisit& visit);
    void DrawImage(const engine::Image& image, float alpha);
    void DrawText(const engine::Text& text, float alpha);
    void DrawFocus(const engine::WidgetVisit& visit);
    void DrawModel(const engine::WidgetVisit& visit);

    ImDrawList& list_;
    const FontSet& fonts_;
    TextureCache& textures_;
    float height_;
    double time_;
    // Where each line of a text went (ImGui space), for placing the caret.
    struct DrawnLine {
        std::size_t begin, end;  // byte offsets into the text
        float x, y;
    };
    struct DrawnText {
        std::vector<DrawnLine> lines;
        ImFont* font = nullptr;
        float size = 0, lineHeight = 0;
    };
    std::map<const engine::Text*, DrawnText> drawnTexts_;
    InkBoxes* inkBoxes_ = nullptr;
};

}  // namespace vantorra::frontend
