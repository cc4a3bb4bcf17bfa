// FrameRenderer: the one drawing path. It owns an ImGui context with the UI fonts and draws a
// world's view and its canvases through ImGui's SDL_Renderer back end into whatever SDL renderer
// it was made for: a window's, or a software renderer on an offscreen surface.
#pragma once

#include <map>
#include <memory>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Window;
struct ImGuiContext;

namespace vantorra::engine {
class World;
class Text;
}

namespace vantorra::frontend {

class FontSet;
class TextureCache;

class FrameRenderer {
public:
    // With a window, ImGui's SDL platform back end is attached to it too.
    explicit FrameRenderer(SDL_Renderer* renderer, SDL_Window* window = nullptr);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Clears to the theme's background, draws the world's view through its main camera and then
    // every canvas of the world; the caller presents (window) or reads the pixels (offscreen).
    void Render(const engine::World& world, int width, int height);

    // Where each text of the last frame drew its glyphs (screen pixels, y up).
    const std::map<const engine::Text*, engine::Rect>& InkBoxes() const { return inkBoxes_; }

private:
    // (Re)builds the font atlas for the languages in use, uploads it and frees its pixels.
    void BuildFonts();

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<TextureCache> textures_;
    std::map<const engine::Text*, engine::Rect> inkBoxes_;
};

}  // namespace vantorra::frontend
