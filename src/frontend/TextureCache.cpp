// Textures from image files.
#include "frontend/TextureCache.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/FileUtil.h"
#include "engine/Log.h"

namespace vantorra::frontend {

namespace {

// Builds the map key from what changes the finished texture: path, scaling mode and any active
// recolour. The origin is left out, so a picture asked for from two places loads once, and a
// warning names the first asker.
std::string Key(const std::string& path, const TextureOptions& options) {
    std::string key = path;
    key += options.pixelArt ? "|n" : "|l";
    if (options.recolour.Active()) {
        const engine::ImageRecolour& r = options.recolour;
        // A smooth a.png with hues 200 to 260, saturation from 0.3 and a red target gives
        // "a.png|l|200-260-0.3-1.000,0.000,0.000". Recolours that differ past the printed digits
        // share one texture.
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "|%g-%g-%g-%.3f,%.3f,%.3f", r.hueMin, r.hueMax,
                      r.minSaturation, r.to.r, r.to.g, r.to.b);
        key += buffer;
    }
    return key;
}

struct Hsv {
    float h, s, v;  // degrees, 0..1, 0..1
};
Hsv ToHsv(float r, float g, float b) {
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const float d = hi - lo;
    float h = 0;
    // Greys have no hue, and dividing by a spread near zero would give nonsense, so they keep hue
    // 0 and a saturation near 0.
    if (d > 1e-6f) {
        if (hi == r) {
            h = 60 * std::fmod((g - b) / d, 6.0f);
        } else if (hi == g) {
            h = 60 * ((b - r) / d + 2);
        } else {
            h = 60 * ((r - g) / d + 4);
        }
        // With red highest the hue can come out negative: (1, 0, 0.5) gives 60 * -0.5 = -30, which
        // becomes 330.
        if (h < 0) h += 360;
    }
    return {h, hi > 0 ? d / hi : 0, hi};
}

}  // namespace

// The buffer must hold four bytes per pixel, in R, G, B, A order. Alpha is left as it is.
void RecolourPixels(unsigned char* rgba, int pixelCount, const engine::ImageRecolour& recolour) {
    if (!recolour.Active()) return;
    const Hsv target = ToHsv(recolour.to.r, recolour.to.g, recolour.to.b);
    for (int i = 0; i < pixelCount; ++i) {
        unsigned char* p = rgba + static_cast<std::ptrdiff_t>(i) * 4;
        if (p[3] == 0) continue;
        const Hsv hsv = ToHsv(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
        // Both ends of the hue range count as inside, and the range does not wrap past 360: 350 to
        // 10 would match no pixel.
        if (hsv.s < recolour.minSaturation || hsv.h < recolour.hueMin || hsv.h > recolour.hueMax)
            continue;
        // The side's colour at this pixel's brightness, so shading survives.
        const float k = target.v > 0 ? hsv.v / target.v : 0;
        // For a target of (0.8, 0.4, 0) and a pixel of brightness 0.4, k is 0.5 and the bytes
        // become 102, 51, 0. Adding 0.5 rounds instead of cutting off.
        p[0] = static_cast<unsigned char>(std::clamp(recolour.to.r * k, 0.0f, 1.0f) * 255 + 0.5f);
        p[1] = static_cast<unsigned char>(std::clamp(recolour.to.g * k, 0.0f, 1.0f) * 255 + 0.5f);
        p[2] = static_cast<unsigned char>(std::clamp(recolour.to.b * k, 0.0f, 1.0f) * 255 + 0.5f);
    }
}

// The cache owns its textures but not the renderer, so it must be destroyed before the renderer
// is.
TextureCache::~TextureCache() {
    for (auto& [key, texture] : textures_) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
}

SDL_Texture* TextureCache::Get(const std::string& path, const TextureOptions& options) {
    const std::string key = Key(path, options);
    // A stored nullptr counts as found too, so a bad file is neither read nor reported again.
    if (const auto found = textures_.find(key); found != textures_.end()) return found->second;
    SDL_Texture* texture = nullptr;
    const std::string where = options.origin.empty() ? "" : options.origin + ": ";
    // Read as any named file is (a FIFO or a device put in an image's place since the pack loaded
    // must not hang the frame), and judged from its header before any pixel is unpacked.
    const engine::FileRead read =
        engine::ReadRegularFile(path, {.maxBytes = engine::kMaxImageFileBytes});
    // A failed read gets an empty header and passes over the next check, so that the warning
    // further down can give the read's own reason.
    const engine::ImageHeader header =
        read.Ok() ? engine::InspectImage(read.bytes) : engine::ImageHeader{};
    if (read.Ok() && !header.Ok()) {
        engine::Log::Warning(where + "image \"" + path + "\" " + header.problem +
                             "; its fallback look is drawn");
        textures_[key] = nullptr;
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels =
        read.Ok() ? stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()),
                                          static_cast<int>(read.bytes.size()), &w, &h, &channels, 4)
                  : nullptr;
    if (pixels == nullptr) {
        const char* reason = read.Ok() ? stbi_failure_reason() : read.reason.c_str();
        engine::Log::Warning(where + "image \"" + path + "\" could not be read (" +
                             std::string(reason ? reason : "unknown") +
                             "); its fallback look is drawn");
    } else {
        RecolourPixels(pixels, w * h, options.recolour);
        // The surface borrows the pixel buffer without copying it, so the pixels may be freed only
        // after the surface.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
        if (surface != nullptr) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        stbi_image_free(pixels);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture,
                                    options.pixelArt ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
    }
    textures_[key] = texture;
    return texture;
}

}  // namespace vantorra::frontend
