// OffscreenTarget: an RGBA surface with SDL's software renderer on it, drawn by a FrameRenderer
// and saved as PNG with stb_image_write. Needs no display and no GPU.
#pragma once

#include <map>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace vantorra::engine {
class World;
class Text;
struct Rect;
}

namespace vantorra::frontend {

class FrameRenderer;

// Writes RGBA rows (`pitch` bytes apart) as a PNG; false (with a reason) when the folder is missing
// or the file cannot be written. The window's screenshots use it too.
bool WritePng(const std::string& path, int width, int height, const void* pixels, int pitch,
              std::string& error);

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Valid() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Render(const engine::World& world);
    // Writes the last rendered frame; false (with a reason) when the file cannot be written.
    bool SavePng(const std::string& path, std::string& error) const;
    // RGBA bytes of the pixel at (x, y), y counted from the top as in the image file.
    unsigned int PixelAt(int x, int y) const;
    // Where each text of the last rendered frame drew its glyphs (screen pixels, y up).
    const std::map<const engine::Text*, engine::Rect>& InkBoxes() const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameRenderer> frame_;
    std::string error_;
};

}  // namespace vantorra::frontend
