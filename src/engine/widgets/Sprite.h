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

    static Sprite FromGlyph(std::string glyph, Color color = Color::White()) {
        return {Kind::Glyph, std::move(glyph), color, {}};
    }
    static Sprite FromFile(std::string path) {
        return {Kind::File, {}, Color::White(), std::move(path)};
    }
    bool Empty() const { return kind == Kind::None; }
    bool operator==(const Sprite&) const = default;
};

}  // namespace vantorra::engine
