// Widget drawing.
#include "frontend/WidgetPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <SDL.h>
#include <imgui.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/CanvasWalk.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "frontend/FontSet.h"
#include "frontend/ImColor.h"
#include "frontend/TextureCache.h"
#include "frontend/WorldPainter.h"
#include "engine/widgets/WorldDrawing.h"
#include "ui/Theme.h"

namespace vantorra::frontend {

using namespace engine;

namespace {
// Takes the colour's own alpha times the inherited one, so a half-transparent colour (0.5) on a
// widget faded to 0.003 gives 0.0015 and is skipped. The limit is about half of one step of an
// 8-bit alpha channel, and Enter and Leave use the same number for a whole widget.
bool Invisible(Color c, float alpha) {
    return c.a * alpha <= 0.002f;
}

// A rect already flipped to ImGui's y-down space: min is the top left corner and max the bottom
// right, whereas an engine Rect has its origin at the bottom left.
struct Box {
    ImVec2 min, max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
};
}  // namespace

namespace {
// Whether nothing a graphic can put on the screen falls inside the clip: a card scrolled out of
// a list's viewport costs no shadows, rounded boxes or glyphs. The reach is generous, since a
// shadow spills below its box and a text may run past its rect (a word longer than the line,
// lines below a short box); what falls outside the clip is cut anyway.
bool OutsideClip(const Graphic& graphic, const Rect& clip) {
    // Without a rect there is nothing to compare, so the graphic is passed on; DrawImage and
    // DrawText return by themselves in that case.
    const RectTransform* rect = graphic.Rect();
    if (rect == nullptr) return false;
    const Rect r = rect->ScreenRect();
    const float scale = rect->CanvasScale();
    float reachX = 0, reachY = 0;
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        // Shadow and outline sizes are in canvas units and need the scale to become pixels: shadow
        // 8 and outline 2 at scale 2 reach 22 pixels, the last 2 being a fixed margin.
        reachX = reachY = (image->ShadowSize() + image->OutlineWidth()) * scale + 2;
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        // The reach grows with both the rect and the font: a 100 by 30 rect with a 24 pixel font
        // is taken to reach 148 pixels sideways and 126 up and down.
        reachX = r.width + text->FontSize() * scale * 2;
        reachY = r.height + text->FontSize() * scale * 4;
    }
    // Both rects are still in y-up screen pixels here, so no flip is needed. The comparisons are
    // strict: a graphic whose reach just touches the clip's edge is still drawn.
    return r.x + r.width + reachX < clip.x || r.x - reachX > clip.x + clip.width ||
           r.y + r.height + reachY < clip.y || r.y - reachY > clip.y + clip.height;
}
}  // namespace

void WidgetPainter::Paint(const World& world) {
    // The entries are keyed by the address of a Text and describe one pass. Dropping them first
    // keeps DrawFocus from placing a caret by the layout of an earlier frame or of a text that is
    // gone.
    drawnTexts_.clear();
    // Drawing is split over the two callbacks because the focus ring and caret belong on top of
    // the field's contents, and the caret reads the line positions that DrawText stored earlier in
    // the same walk.
    WalkCanvases(
        world,
        [this](const WidgetVisit& v) {
            Enter(v);
            return true;
        },
        [this](const WidgetVisit& v) { Leave(v); });
}

// Draws the graphics of one object in component order, so an image listed before a text on the
// same object lies under it. A model under a widget takes the other branch and its components are
// not looked at here.
void WidgetPainter::Enter(const WidgetVisit& visit) {
    if (visit.alpha <= 0.002f) return;
    const GameObject& object = *visit.object;
    if (IsModelUnderWidget(object)) {
        DrawModel(visit);
        return;
    }
    // The clip is pushed at the first graphic that really draws, so objects with no graphics, or
    // with all of them outside the clip, add no clip changes to the draw list. The flag also keeps
    // push and pop balanced.
    bool pushed = false;
    for (const auto& component : object.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic == nullptr || !graphic->Enabled() || graphic->IsDestroyed()) continue;
        if (visit.clipped && OutsideClip(*graphic, visit.clip)) continue;
        if (visit.clipped && !pushed) {
            const Rect c = visit.clip;
            // The top edge in ImGui's space comes from the rect's upper edge, y + height, and the
            // bottom edge from y. The last argument intersects with the clip already in force
            // instead of replacing it.
            list_.PushClipRect({c.x, height_ - (c.y + c.height)}, {c.x + c.width, height_ - c.y},
                               true);
            pushed = true;
        }
        if (const auto* image = dynamic_cast<const Image*>(graphic)) DrawImage(*image, visit.alpha);
        if (const auto* text = dynamic_cast<const Text*>(graphic)) DrawText(*text, visit.alpha);
    }
    // Popped before the walk goes on: each visit carries its own clip, so nothing may stay pushed
    // from one visit to the next.
    if (pushed) list_.PopClipRect();
}

void WidgetPainter::DrawModel(const WidgetVisit& visit) {
    // A model shown on a widget (a hero on a panel) fills its parent's rect, in drawing order,
    // and is cut at its edges (a lunge or a wide glow stays on the panel).
    const auto* rect = visit.object->Parent()->GetComponent<RectTransform>();
    // The parent and its rect are used without a test, so this relies on IsModelUnderWidget having
    // answered true in Enter.
    const Rect area = rect->ScreenRect();
    ShapeList shapes;
    // The model is first collected as shapes, fitted to the full area and not to its visible part;
    // a panel half scrolled away shows half a model, not a smaller one.
    DrawModelInRect(*visit.object, area, shapes);
    if (shapes.Empty()) return;
    float x0 = area.x, y0 = area.y, x1 = area.x + area.width, y1 = area.y + area.height;
    if (visit.clipped) {
        // Intersects the parent's rect with the visit's clip, both y-up: an area from x 100 to 300
        // under a clip from 150 to 400 leaves 150 to 300.
        x0 = std::max(x0, visit.clip.x);
        y0 = std::max(y0, visit.clip.y);
        x1 = std::min(x1, visit.clip.x + visit.clip.width);
        y1 = std::min(y1, visit.clip.y + visit.clip.height);
    }
    // With no overlap the intersection turns inside out (x1 at or below x0), and there is nothing
    // to paint.
    if (x1 <= x0 || y1 <= y0) return;
    list_.PushClipRect({x0, height_ - y1}, {x1, height_ - y0}, true);
    WorldPainter(list_, height_, &textures_).PaintShapes(shapes, visit.alpha);
    list_.PopClipRect();
}

// Uses the same alpha limit as Enter, so a field too faded to be drawn gets no focus ring either.
void WidgetPainter::Leave(const WidgetVisit& visit) {
    if (visit.alpha <= 0.002f) return;
    if (const auto* field = visit.object->GetComponent<InputField>(); field && field->IsFocused()) {
        DrawFocus(visit);
    }
}

// Paints from back to front: shadow, body (colour, picture or partial fill), outline, glyph. The
// parts have separate conditions, so an image with a fully transparent body can still show its
// outline and its glyph.
void WidgetPainter::DrawImage(const Image& image, float alpha) {
    const RectTransform* rect = image.Rect();
    if (rect == nullptr) return;
    const Rect r = rect->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return;
    const float scale = rect->CanvasScale();
    // The flip swaps the edges: on a 1080 pixel screen a rect at y 100 with height 50 becomes
    // min.y 930 and max.y 980.
    const Box box{{r.x, height_ - (r.y + r.height)}, {r.x + r.width, height_ - r.y}};
    const Color color = image.DrawColor();
    // The radius may not exceed half the shorter side, or opposite corners would run into each
    // other: a 100 by 40 box asking for 30 gets 20.
    const float radius =
        std::min({image.CornerRadius() * scale, box.Width() / 2, box.Height() / 2});

    if (image.ShadowSize() > 0 && !Invisible(color, alpha)) {
        // A soft drop shadow a little below: widening, fading rings around the box. Rings, not
        // filled boxes, since the box covers the middle anyway and the software renderer pays for
        // every blended pixel.
        const float size = image.ShadowSize() * scale;
        constexpr int kRings = 3;
        // For a shadow of 12 pixels the step is 4, the rings grow by 2, 6 and 10 pixels with alpha
        // 0.12, 0.08 and 0.04, and all sit 6 pixels lower. The stroke is half a pixel thicker than
        // the step so that neighbouring rings meet without a gap.
        const float step = size / kRings;
        for (int i = 1; i <= kRings; ++i) {
            const float grow = step * (static_cast<float>(i) - 0.5f);
            list_.AddRect({box.min.x - grow, box.min.y - grow + size * 0.5f},
                          {box.max.x + grow, box.max.y + grow + size * 0.5f},
                          ToU32({0, 0, 0, 0.16f - 0.04f * static_cast<float>(i)}, alpha * color.a),
                          radius + grow, 0, step + 0.5f);
        }
    }

    // The texture stays null for glyph and plain sprites, for an empty path and when the cache
    // yields none. The body and the glyph below both choose their fallback by that.
    const Sprite& picture = image.GetSprite();
    SDL_Texture* texture = nullptr;
    if (picture.kind == Sprite::Kind::File && !picture.path.empty()) {
        TextureOptions options;
        options.pixelArt = picture.pixelArt;
        texture = textures_.Get(picture.path, options);
    }
    if (!Invisible(color, alpha)) {
        auto fillBody = [&](Box b) {
            if (texture != nullptr) {
                // The backing goes under the picture, where it shows through transparent pixels
                // and in the bands that keepAspect leaves free.
                if (!Invisible(picture.backing, alpha))
                    list_.AddRectFilled(b.min, b.max, ToU32(picture.backing, alpha * color.a),
                                        radius);
                Box at = b;
                int tw = 0, th = 0;
                if (picture.keepAspect && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 &&
                    tw > 0 && th > 0) {
                    // The width to height ratio of the part of the texture that is shown, so a
                    // sprite cut from a sheet is fitted by its own shape. k is the fitted height:
                    // a 200 by 100 picture has ratio 2, and in a 100 by 100 box k is min(50, 100),
                    // giving 100 by 50 in the centre.
                    const float shown = (picture.u1 - picture.u0) * static_cast<float>(tw) /
                                        std::max(1e-3f, (picture.v1 - picture.v0) * static_cast<float>(th));
                    const float k = std::min(b.Width() / shown, b.Height());
                    const ImVec2 centre{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
                    at = {{centre.x - k * shown / 2, centre.y - k / 2},
                          {centre.x + k * shown / 2, centre.y + k / 2}};
                }
                // Corners are rounded only when the picture fills the box; a fitted picture may
                // end well inside the box, where the box's corners mean nothing.
                list_.AddImageRounded(reinterpret_cast<ImTextureID>(texture), at.min, at.max,
                                      {picture.u0, picture.v0}, {picture.u1, picture.v1},
                                      ToU32(color, alpha), picture.keepAspect ? 0 : radius);
            } else if (picture.kind == Sprite::Kind::File && !Invisible(picture.backing, 1)) {
                // The picture could not be drawn: its backing and glyph stand in.
                list_.AddRectFilled(b.min, b.max, ToU32(picture.backing, alpha * color.a), radius);
            } else {
                list_.AddRectFilled(b.min, b.max, ToU32(color, alpha), radius);
            }
        };
        if (image.GetType() == Image::Type::Filled) {
            // A fill of zero paints no body, but the shadow above and the outline and glyph below
            // are still drawn.
            const float fill = image.FillAmount();
            if (fill > 0) {
                switch (image.GetFillMethod()) {
                    case Image::FillMethod::Horizontal:
                        // The whole body is drawn and the clip cuts it, so the picture and the
                        // rounded corners keep their place and shape while the bar grows, instead
                        // of being squeezed into the filled part.
                        list_.PushClipRect(box.min, {box.min.x + box.Width() * fill, box.max.y},
                                           true);
                        fillBody(box);
                        list_.PopClipRect();
                        break;
                    case Image::FillMethod::Vertical:
                        // Fills from the bottom up: y grows downwards here, so at 0.25 an 80 pixel
                        // high box shows its lowest 20 pixels.
                        list_.PushClipRect({box.min.x, box.max.y - box.Height() * fill}, box.max,
                                           true);
                        fillBody(box);
                        list_.PopClipRect();
                        break;
                    case Image::FillMethod::Radial360: {
                        // Clockwise from twelve o'clock, in quarter turns so each piece is convex.
                        const ImVec2 centre{(box.min.x + box.max.x) / 2,
                                            (box.min.y + box.max.y) / 2};
                        // The pie is the largest circle that fits in the box, in the plain draw
                        // colour; the texture and the corner radius play no part.
                        const float r0 = std::min(box.Width(), box.Height()) / 2;
                        const float start = -std::numbers::pi_v<float> / 2;
                        const float sweep = 2 * std::numbers::pi_v<float> * fill;
                        // A fill of 0.6 sweeps 216 degrees and comes out as pieces of 90, 90 and
                        // 36 degrees. Angles grow clockwise on the screen because y points down.
                        for (float done = 0; done < sweep; done += std::numbers::pi_v<float> / 2) {
                            const float end = std::min(sweep, done + std::numbers::pi_v<float> / 2);
                            list_.PathLineTo(centre);
                            list_.PathArcTo(centre, r0, start + done, start + end, 16);
                            list_.PathFillConvex(ToU32(color, alpha));
                        }
                        break;
                    }
                }
            }
        } else {
            fillBody(box);
        }
    }

    if (image.OutlineWidth() > 0 && !Invisible(image.OutlineColor(), alpha)) {
        const float w = image.OutlineWidth() * scale;
        // A stroke is centred on its path, so the path lies half a width inside the box and the
        // outline stays within it. The corner radius shrinks by the same half: radius 10 with
        // width 4 becomes 8.
        list_.AddRect({box.min.x + w / 2, box.min.y + w / 2},
                      {box.max.x - w / 2, box.max.y - w / 2},
                      ToU32(image.OutlineColor(), alpha * image.Tint().a),
                      std::max(0.0f, radius - w / 2), 0, w);
    }

    const Sprite& sprite = image.GetSprite();
    const bool glyphStandsIn = sprite.kind == Sprite::Kind::File && texture == nullptr;
    if ((sprite.kind == Sprite::Kind::Glyph || glyphStandsIn) && !sprite.glyph.empty()) {
        // The glyph is sized by the shorter side, so it fits in both directions: a 50 pixel icon
        // gets a 31 pixel glyph, centred by its measured extent.
        const float size = std::min(box.Width(), box.Height()) * 0.62f;
        ImFont* font = fonts_.Pick(size, false);
        const char* begin = sprite.glyph.c_str();
        const char* end = begin + sprite.glyph.size();
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, begin, end);
        const ImVec2 at{(box.min.x + box.max.x - extent.x) / 2,
                        (box.min.y + box.max.y - extent.y) / 2};
        list_.AddText(font, size, at, ToU32(sprite.glyphColor, alpha * image.Tint().a), begin, end);
    }
}

// Works in three steps: break the string into lines, shorten them to the rect if asked, then place
// and draw them. It also leaves the line positions for DrawFocus and, if a map was set, the ink
// box for the layout check.
void WidgetPainter::DrawText(const Text& text, float alpha) {
    const RectTransform* rect = text.Rect();
    if (rect == nullptr) return;
    const Rect r = rect->ScreenRect();
    const float scale = rect->CanvasScale();
    const Box box{{r.x, height_ - (r.y + r.height)}, {r.x + r.width, height_ - r.y}};
    const float size = text.FontSize() * scale;
    ImFont* font = fonts_.Pick(size, text.FontStyle() == Text::Style::Bold);
    const std::string& s = text.GetText();
    const float lineHeight = size * 1.2f;

    // Break into lines: at new lines, and at the width when wrapping.
    struct Line {
        // Both pointers go into the text's own buffer, except for a line shortened with dots,
        // which points into a local string.
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* p = s.c_str();
    const char* const end = p + s.size();
    const float wrapWidth = text.Wrap() ? std::max(1.0f, box.Width()) : FLT_MAX;
    // The wrap function takes a scale relative to the font's native size, while the measuring
    // function takes the size in pixels.
    const float fontScale = size / font->FontSize;
    // One pass per paragraph. The inner loop runs at least once, so an empty text, a blank line or
    // a final newline still gives an empty line, and the caret has a place to stand.
    while (true) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
        const char* q = p;
        do {
            const char* cut = lineEnd;
            if (text.Wrap()) {
                cut = font->CalcWordWrapPositionA(fontScale, q, lineEnd, wrapWidth);
                if (cut == q && q < lineEnd) ++cut;  // a glyph wider than the box still advances
            }
            // Trailing spaces are left out of the line and its width, so centred and right-aligned
            // lines are placed by what is visible.
            const char* visibleEnd = cut;
            while (visibleEnd > q && visibleEnd[-1] == ' ') --visibleEnd;
            lines.push_back(
                {q, visibleEnd, font->CalcTextSizeA(size, FLT_MAX, 0, q, visibleEnd).x});
            // Spaces at a wrap are skipped, so the next line starts on a word: "ab  cd" broken
            // after "ab" gives the byte ranges 0 to 2 and 4 to 6, and offset 3 belongs to neither.
            q = cut;
            while (q < lineEnd && *q == ' ') ++q;
        } while (q < lineEnd);
        if (lineEnd >= end) break;
        p = lineEnd + 1;
    }

    // Cut to the rect: the lines its height holds (one at least), the last shortened to fit
    // with the dots.
    std::string shortened;
    size_t shortenedBegin = 0, shortenedEnd = 0;  // what it shows of the text, as byte offsets
    if (text.Ellipsis() && !lines.empty()) {
        // With a 20 pixel font the line height is 24, and a 50 pixel box holds floor(50.5 / 24) =
        // 2 lines. The extra half pixel keeps rounding from losing a line that just fits.
        const size_t fit = static_cast<size_t>(
            std::max(1.0f, std::floor((box.Height() + 0.5f) / lineHeight)));
        const bool cut = lines.size() > fit;
        if (cut) lines.resize(fit);
        Line& last = lines.back();
        const float width = box.Width();
        // When lines were dropped, the last one kept gets the dots even if it fits, to show that
        // more follows.
        if (cut || last.width > width + 0.5f) {
            constexpr const char* kDots = "...";
            const float dots = font->CalcTextSizeA(size, FLT_MAX, 0, kDots).x;
            const char* e = last.end;
            while (e > last.begin &&
                   font->CalcTextSizeA(size, FLT_MAX, 0, last.begin, e).x + dots > width) {
                // Steps back one whole character: after one byte, it goes on past UTF-8
                // continuation bytes (10xxxxxx) to the lead byte, so a character is not cut in
                // half. If not even the dots fit, the line ends up as the dots alone.
                --e;
                while (e > last.begin && (static_cast<unsigned char>(*e) & 0xC0) == 0x80) --e;
            }
            while (e > last.begin && e[-1] == ' ') --e;
            // The offsets must be taken before the line is pointed at the new string, while its
            // pointers still refer to the text.
            shortenedBegin = static_cast<size_t>(last.begin - s.c_str());
            shortenedEnd = static_cast<size_t>(e - s.c_str());
            shortened.assign(last.begin, e);
            shortened += kDots;
            // The line now borrows the buffer of the shortened string, which therefore lives
            // outside this block and must not change until the lines are drawn.
            last = {shortened.c_str(), shortened.c_str() + shortened.size(),
                    font->CalcTextSizeA(size, FLT_MAX, 0, shortened.c_str(),
                                        shortened.c_str() + shortened.size())
                        .x};
        }
    }

    const int anchor = static_cast<int>(text.Alignment());
    // The alignment counts row by row through a 3 by 3 grid: 5 gives column 2 and row 1, the right
    // edge at middle height.
    const int column = anchor % 3, row = anchor / 3;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float y = row == 0   ? box.min.y
              : row == 1 ? (box.min.y + box.max.y - blockHeight) / 2
                         : box.max.y - blockHeight;
    const ImU32 colour = ToU32(text.DrawColor(), alpha);
    // A requested outline is at least one pixel wide, so it does not vanish on a small canvas
    // scale.
    const float rim = text.OutlineWidth() > 0 && !Invisible(text.OutlineColor(), alpha)
                          ? std::max(1.0f, text.OutlineWidth() * scale)
                          : 0;
    const ImU32 rimColour = ToU32(text.OutlineColor(), alpha * text.DrawColor().a);
    DrawnText drawn{{}, font, size, lineHeight};
    float inkLeft = FLT_MAX, inkRight = -FLT_MAX, inkTop = FLT_MAX, inkBottom = -FLT_MAX;
    for (const Line& line : lines) {
        const float x = column == 0   ? box.min.x
                        : column == 1 ? (box.min.x + box.max.x - line.width) / 2
                                      : box.max.x - line.width;
        // Centres the glyphs in the taller line: a 20 pixel font in a 24 pixel line starts 2
        // pixels down.
        const float baselineShift = (lineHeight - size) / 2;
        if (line.end > line.begin && !Invisible(text.DrawColor(), alpha)) {
            if (rim > 0) {
                // Eight shifted copies under the glyphs make the rim.
                for (int i = 0; i < 8; ++i) {
                    // The step is an eighth of a turn in radians, which spreads the copies evenly
                    // around the glyphs.
                    const float a = static_cast<float>(i) * 0.785398f;
                    list_.AddText(font, size,
                                  {x + std::cos(a) * rim, y + baselineShift + std::sin(a) * rim},
                                  rimColour, line.begin, line.end);
                }
            }
            list_.AddText(font, size, {x, y + baselineShift}, colour, line.begin, line.end);
        }
        if (line.end > line.begin) {
            // The ink box is the union of the non-empty lines, measured by line width and font
            // size and not by the pixels of single glyphs. The limits start inverted, so a text
            // without visible lines keeps inkRight below inkLeft and records nothing.
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x + line.width);
            inkTop = std::min(inkTop, y + baselineShift);
            inkBottom = std::max(inkBottom, y + baselineShift + size);
        }
        // The shortened line is recognised by its pointer. It lies in another buffer, so
        // subtracting the text's start from it would give no valid offset; the saved offsets are
        // used instead.
        if (!shortened.empty() && line.begin == shortened.c_str()) {
            drawn.lines.push_back({shortenedBegin, shortenedEnd, x, y});
        } else {
            drawn.lines.push_back({static_cast<size_t>(line.begin - s.c_str()),
                                   static_cast<size_t>(line.end - s.c_str()), x, y});
        }
        y += lineHeight;
    }
    drawnTexts_[&text] = std::move(drawn);
    if (inkBoxes_ != nullptr && inkRight > inkLeft && !Invisible(text.DrawColor(), alpha)) {
        (*inkBoxes_)[&text] = {inkLeft, height_ - inkBottom, inkRight - inkLeft,
                               inkBottom - inkTop};
    }
}

// Draws the ring on every call, but the caret only in its visible phase and when the field's text
// was laid out in this pass.
void WidgetPainter::DrawFocus(const WidgetVisit& visit) {
    const auto* field = visit.object->GetComponent<InputField>();
    const auto* rect = visit.object->GetComponent<RectTransform>();
    if (field == nullptr || rect == nullptr) return;
    const ui::Theme& theme = ui::Theme::Current();
    const Rect r = rect->ScreenRect();
    const float scale = rect->CanvasScale();
    const float radius = theme.smallRadius * scale;
    list_.AddRect({r.x - 1, height_ - (r.y + r.height) - 1}, {r.x + r.width + 1, height_ - r.y + 1},
                  ToU32(theme.highlight, visit.alpha), radius, 0, 2.5f * scale);
    // The caret blinks on real time: on for 0.6 s of every second.
    if (std::fmod(time_, 1.0) >= 0.6) return;
    const Text* text = field->TextComponent();
    const auto found = text != nullptr ? drawnTexts_.find(text) : drawnTexts_.end();
    // A text that was skipped, for instance because it is disabled or out of the clip, has no
    // entry; the field then shows the ring alone.
    if (found == drawnTexts_.end() || found->second.lines.empty()) return;
    const DrawnText& drawn = found->second;
    // The caret goes on the last line that starts at or before it (wrapped lines drop spaces).
    const size_t offset = std::min(field->DisplayCaretOffset(), text->GetText().size());
    const DrawnLine* line = &drawn.lines.front();
    for (const DrawnLine& candidate : drawn.lines) {
        // The lines are stored in rising order of begin, so the last match is the right one.
        if (candidate.begin <= offset) line = &candidate;
    }
    const char* base = text->GetText().c_str();
    // Limits the caret to what the line shows. With "ab  cd" wrapped into 0 to 2 and 4 to 6,
    // offset 3 picks the first line and moves back to 2, just after "ab". On a shortened line it
    // stops before the dots.
    const size_t upTo = std::clamp(offset, line->begin, line->end);
    // Measures the text before the caret with the font and size it was drawn with, so the caret
    // stands exactly between the glyphs.
    const float x =
        line->x +
        drawn.font->CalcTextSizeA(drawn.size, FLT_MAX, 0, base + line->begin, base + upTo).x;
    // Keeps the caret a little shorter than the line: 3.6 pixels at each end for a line height of
    // 24.
    const float inset = drawn.lineHeight * 0.15f;
    list_.AddLine({x + 1, line->y + inset}, {x + 1, line->y + drawn.lineHeight - inset},
                  ToU32(theme.highlight, visit.alpha), 2 * scale);
}

}  // namespace vantorra::frontend
