// Graphic: the base of every drawable widget (Image, Text). It has a colour, can be a target of
// pointer hits, and carries a tint that its Selectable sets for hover, press and disabled looks.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantorra::engine {

class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    // Colour times tint.
    Color DrawColor() const;
    RectTransform* Rect() const;

protected:
    void Awake() override;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace vantorra::engine
