// TextureCache: image files (PNG and the other kinds stb_image reads) loaded into textures of one
// SDL renderer on first use, once each. The window and offscreen drawing both draw through one
// (their FrameRenderer's), for the world's sprites and the widgets' pictures alike. A file that
// cannot be read, is over kMaxTextureSide on a side or would unpack past engine::kMaxImageBytes, is
// reported once, naming where the content asked for it, and answers nullptr so the caller draws its
// fallback.
#pragma once

#include <map>
#include <string>

#include "engine/ImageHeader.h"
#include "engine/widgets/WorldDrawing.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vantorra::frontend {

inline constexpr int kMaxTextureSide = engine::kMaxImageSide;

struct TextureOptions {
    engine::ImageRecolour recolour;
    // Nearest-neighbour scaling (pixel art) rather than smooth.
    bool pixelArt = false;
    // "looks.json: /looks/models/3/sprite/idle/frames/0", for the warning.
    std::string origin;
};

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Texture* Get(const std::string& path, const TextureOptions& options = {});
    // Textures made so far (failed files included), for tests and benches.
    std::size_t Size() const { return textures_.size(); }

private:
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
};

// Recolours RGBA pixels in place (exposed for tests).
void RecolourPixels(unsigned char* rgba, int pixelCount, const engine::ImageRecolour& recolour);

}  // namespace vantorra::frontend
