// PNG textures.
#include "frontend/TextureCache.h"

#include <SDL.h>
#include <stb_image.h>

#include "engine/Log.h"

namespace vantorra::frontend {

TextureCache::~TextureCache() {
    for (auto& [path, texture] : textures_) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
}

SDL_Texture* TextureCache::Get(const std::string& path) {
    if (const auto found = textures_.find(path); found != textures_.end()) return found->second;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        engine::Log::Warning(
            "Image \"" + path + "\" could not be read (" +
            std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
            "); it is drawn as a plain colour");
    } else {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
        if (surface != nullptr) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        stbi_image_free(pixels);
        if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    textures_[path] = texture;
    return texture;
}

}  // namespace vantorra::frontend
