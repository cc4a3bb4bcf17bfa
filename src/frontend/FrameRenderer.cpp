// Drawing a frame through ImGui.
#include "frontend/FrameRenderer.h"

#include <SDL.h>

#include <cmath>
#include <vector>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "frontend/FontSet.h"
#include "frontend/TextureCache.h"
#include "frontend/WidgetPainter.h"
#include "frontend/WorldPainter.h"
#include "ui/Theme.h"

namespace vantorra::frontend {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, SDL_Window* window)
    : renderer_(renderer),
      window_(window),
      fonts_(std::make_unique<FontSet>()),
      textures_(std::make_unique<TextureCache>(renderer)) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is stored
    io.LogFilename = nullptr;
    if (window_ != nullptr) ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(renderer_);
    BuildFonts();
    if (previous != nullptr) ImGui::SetCurrentContext(previous);
}

void FrameRenderer::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    fonts_->Load();
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    // Builds the atlas and uploads it.
    ImGui_ImplSDLRenderer_CreateFontsTexture();
    fonts_->Finish();
    // The texture holds the glyphs now; ImGui's own copies of them (an alpha and an RGBA one,
    // five bytes a pixel in all) would only sit in memory until the next rebuild.
    io.Fonts->ClearTexData();
}

FrameRenderer::~FrameRenderer() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // The textures go while the renderer still exists, and the back ends shut down before the
    // context that holds their state is destroyed.
    textures_.reset();
    ImGui_ImplSDLRenderer_Shutdown();
    if (window_ != nullptr) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    // If this context was the current one, it is gone now and must not be made current again.
    ImGui::SetCurrentContext(previous != context_ ? previous : nullptr);
}

void FrameRenderer::Render(const engine::World& world, int width, int height) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // A language switched to (or started) after the atlas was built names other characters.
    if (fonts_->Stale()) BuildFonts();
    ImGui_ImplSDLRenderer_NewFrame();
    if (window_ != nullptr) ImGui_ImplSDL2_NewFrame();
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    io.DisplayFramebufferScale = {1, 1};
    const float dt = world.Time().unscaledDeltaTime;
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60;
    ImGui::NewFrame();

    engine::Canvas::UpdateLayouts(world);
    // The world first, so every canvas draws over it.
    std::vector<FlatFill> backdrop;
    WorldPainter(*ImGui::GetBackgroundDrawList(), static_cast<float>(height), textures_.get())
        .Paint(world, &backdrop);
    WidgetPainter painter(*ImGui::GetBackgroundDrawList(), *fonts_, *textures_,
                          static_cast<float>(height), world.Time().unscaledTime);
    inkBoxes_.clear();
    painter.RecordInk(&inkBoxes_);
    painter.Paint(world);

    ImGui::Render();
    const engine::Color bg = ui::Theme::Current().background;
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bg.r * 255),
                           static_cast<Uint8>(bg.g * 255), static_cast<Uint8>(bg.b * 255), 255);
    SDL_RenderClear(renderer_);
    if (!backdrop.empty()) {
        // Opaque, so no blending: the software renderer fills these as fast as it clears.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        for (const FlatFill& fill : backdrop) {
            SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
            // Edges rounded the same way for neighbours, so strips meet without a seam.
            const int x0 = static_cast<int>(std::lround(fill.x0));
            const int y0 = static_cast<int>(std::lround(fill.y0));
            const SDL_Rect rect{x0, y0, static_cast<int>(std::lround(fill.x1)) - x0,
                                static_cast<int>(std::lround(fill.y1)) - y0};
            if (rect.w > 0 && rect.h > 0) SDL_RenderFillRect(renderer_, &rect);
        }
    }
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    if (previous != nullptr && previous != context_) ImGui::SetCurrentContext(previous);
}

}  // namespace vantorra::frontend
