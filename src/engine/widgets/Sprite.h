// Sprite: what an Image shows inside its rectangle: nothing (a plain colour), a glyph of the UI
// font drawn as an icon, or a PNG file loaded by the front end (through stb_image).
#pragma once

#include <string>

#include "engine/Math.h"

namespace vantorra::engine {

struct Sprite {
    enum class Kind { None, Glyph, File };
    Kind kind = Kind::None;
    std::string glyph;  // UTF-8, for Kind::Glyph
    Color glyphColor = Color::White();
    std::string path;  // for Kind::File
    // The part of the file shown, in 0..1 of its width and height (a portrait's face on a small
    // card).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Drawn under a file's picture, whose see-through parts show it.
    Color backing = Color::Clear();
    // Nearest-neighbour scaling, for pixel art.
    bool pixelArt = false;
    // Drawn at its own proportions, centred in the rectangle, rather than stretched to it.
    bool keepAspect = false;

    static Sprite FromGlyph(std::string glyph, Color color = Color::White()) {
        Sprite sprite;
        sprite.kind = Kind::Glyph;
        sprite.glyph = std::move(glyph);
        sprite.glyphColor = color;
        return sprite;
    }
    static Sprite FromFile(std::string path) {
        Sprite sprite;
        sprite.kind = Kind::File;
        sprite.path = std::move(path);
        return sprite;
    }
    bool Empty() const { return kind == Kind::None; }
    bool operator==(const Sprite&) const = default;
};

}  // namespace vantorra::engine
