// Offscreen drawing and PNG output.
#include "frontend/OffscreenTarget.h"

#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <stb_image_write.h>

#include "engine/World.h"
#include "frontend/FrameRenderer.h"

namespace vantorra::frontend {

// When either SDL step fails, renderer_ stays null and error_ keeps the reason, so the object
// still exists but Valid() is false and Render and SavePng do no drawing or writing.
OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface_ == nullptr) {
        error_ = std::string("cannot make a ") + std::to_string(width) + "x" +
                 std::to_string(height) + " surface: " + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        error_ = std::string("no software renderer: ") + SDL_GetError();
        return;
    }
    frame_ = std::make_unique<FrameRenderer>(renderer_);
}

OffscreenTarget::~OffscreenTarget() {
    // The order matters: the frame renderer shuts down its ImGui back end and textures while the
    // SDL renderer is still alive, and that renderer goes before the surface it draws into.
    frame_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

const std::map<const engine::Text*, engine::Rect>& OffscreenTarget::InkBoxes() const {
    return frame_->InkBoxes();
}

void OffscreenTarget::Render(const engine::World& world) {
    if (!Valid()) return;
    frame_->Render(world, width_, height_);
    // SDL may hold draw commands in a batch; flushing puts them into the surface, whose memory
    // SavePng and PixelAt read directly.
    SDL_RenderFlush(renderer_);
}

bool WritePng(const std::string& path, int width, int height, const void* pixels, int pitch,
              std::string& error) {
    const std::filesystem::path file(path);
    // A bare file name has no parent path and goes to the working directory, so only a named
    // folder is checked.
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path())) {
        error = "the folder " + file.parent_path().string() + " does not exist";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels, pitch) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool OffscreenTarget::SavePng(const std::string& path, std::string& error) const {
    if (!Valid()) {
        error = error_;
        return false;
    }
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const bool ok = WritePng(path, width_, height_, surface_->pixels, surface_->pitch, error);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return ok;
}

unsigned int OffscreenTarget::PixelAt(int x, int y) const {
    if (!Valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    unsigned int value = 0;
    // Rows are pitch bytes apart, which may exceed width * 4. Pixel (3, 2) starts at byte 2 *
    // pitch + 12.
    const auto* row = static_cast<const unsigned char*>(surface_->pixels) + y * surface_->pitch;
    std::memcpy(&value, row + x * 4, 4);
    return value;
}

}  // namespace vantorra::frontend
