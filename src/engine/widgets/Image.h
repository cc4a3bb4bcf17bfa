// Image: a coloured rectangle (optionally rounded, outlined, with a soft shadow) showing a Sprite;
// as a filled image it shows only FillAmount of itself, for bars and gauges.
#pragma once

#include <algorithm>

#include "engine/widgets/Graphic.h"
#include "engine/widgets/Sprite.h"

namespace vantorra::engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

    // Look, read by the front end.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = std::max(0.0f, radius); }
    Color OutlineColor() const { return outlineColor_; }
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutline(Color color, float width) { outlineColor_ = color, outlineWidth_ = width; }
    float ShadowSize() const { return shadowSize_; }
    void SetShadowSize(float size) { shadowSize_ = std::max(0.0f, size); }

private:
    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    float cornerRadius_ = 0;
    Color outlineColor_ = Color::Clear();
    float outlineWidth_ = 0;
    float shadowSize_ = 0;
};

}  // namespace vantorra::engine
