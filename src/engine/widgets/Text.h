// Text: a UTF-8 string drawn with the UI font at a size, colour and alignment, wrapped at the
// rectangle's width unless it may overflow.
#pragma once

#include <string>

#include "engine/widgets/Graphic.h"

namespace vantorra::engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    enum class Style { Normal, Bold };

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 1 ? size : 1; }
    Style FontStyle() const { return style_; }
    void SetFontStyle(Style style) { style_ = style; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    // Text past the rect (more lines than its height holds, or a line wider than it) is cut and
    // the last line shown ends in "...", instead of running over what lies around.
    bool Ellipsis() const { return ellipsis_; }
    void SetEllipsis(bool ellipsis) { ellipsis_ = ellipsis; }
    // A rim of `color`, `width` canvas units wide, around every glyph (none while the width is 0),
    // so a text reads over any picture behind it.
    Color OutlineColor() const { return outlineColor_; }
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutline(Color color, float width) { outlineColor_ = color, outlineWidth_ = width; }

private:
    std::string text_;
    float fontSize_ = 20;
    Style style_ = Style::Normal;
    TextAnchor alignment_ = TextAnchor::MiddleLeft;
    bool wrap_ = true;
    bool ellipsis_ = false;
    Color outlineColor_ = Color::Clear();
    float outlineWidth_ = 0;
};

}  // namespace vantorra::engine
