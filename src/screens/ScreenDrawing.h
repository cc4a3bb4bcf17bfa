// Small drawing helpers the management screens share: an icon from its colour and glyph, a hero's
// figure on a widget, whole numbers in the "N0" form, and setting optional widgets that may be
// missing from a layout.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace vantorra::data {
struct IconRef;
}  // namespace vantorra::data
namespace vantorra::player {
class PlayerItem;
}

namespace vantorra::screens {

// The icon's picture when it names one that was found, else its glyph on its colour; no icon
// clears the image to a plain, see-through square.
void DrawIcon(engine::Image* image, const data::IconRef* icon);
// The item's portrait (its crop, on the icon's colour) when the pack gives one that was found,
// else its icon.
void DrawItemPicture(engine::Image* image, const player::PlayerItem& item);
std::string N0(double value);
// Puts the hero into `container` (a widget): its whole portrait when the pack gives one that was
// found; else its battle character, drawn as its sprite or figure and fitted to the widget, when
// the scene offers one (ScreenServices::characterFigure, filled where the battle's model templates
// are); otherwise (a test, the gallery) its icon filling it. Answers the object made, named
// `name`, or nullptr for an item that is not a hero.
engine::GameObject* ShowCharacterModel(engine::GameObject* container,
                                       const player::PlayerItem& item, const std::string& name);
inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}
inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}
inline void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

}  // namespace vantorra::screens
