// Graphic basics.
#include "engine/widgets/Graphic.h"

#include "engine/GameObject.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::engine {

// Gives a drawable widget its rectangle and its final colour.
void Graphic::Awake() {
    RectOf(Owner());
}

// Multiplies channel by channel: alpha 0.8 under tint alpha 0.5 draws at 0.4; white changes
// nothing.
Color Graphic::DrawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

RectTransform* Graphic::Rect() const {
    return Owner()->GetComponent<RectTransform>();
}

}  // namespace vantorra::engine
