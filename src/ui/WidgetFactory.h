// WidgetFactory: builds the common widgets in the theme's look, as object trees with named parts
// that tests and scripts reach by path:
//   Button "Ok"     -> Ok (Image, Button), Ok/Label (Text)
//   Toggle "Sound"  -> Sound (Toggle), Sound/Box (Image), Sound/Box/Checkmark, Sound/Label
//   Slider "Volume" -> Volume (Slider), Volume/Track, Volume/Track/Fill, Volume/Track/Handle
//   InputField "Name" -> Name (Image, InputField), Name/Text, Name/Placeholder
//   ScrollView "List" -> List (ScrollRect), List/Viewport (RectMask), List/Viewport/Content
//   ModalCard "Ask" -> Ask (the dimming Image), Ask/Card (Image, VerticalLayoutGroup)
// Sizes are left to the caller: set the RectTransform, or Prefer() a size inside a layout group.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"

namespace vantorra::ui {

enum class ButtonStyle { Primary, Secondary, Danger };

struct WidgetFactory {
    // A root canvas laid out for 1280x720 that scales to other screens.
    static engine::GameObject* Canvas(engine::World& world, const std::string& name);
    static engine::GameObject* Object(engine::GameObject* parent, const std::string& name);
    static engine::Image* Panel(engine::GameObject* parent, const std::string& name,
                                engine::Color color, float radius);
    static engine::Text* Label(engine::GameObject* parent, const std::string& name,
                               const std::string& text, float size, engine::Color color,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);
    static engine::Button* Button(engine::GameObject* parent, const std::string& name,
                                  const std::string& label,
                                  ButtonStyle style = ButtonStyle::Primary);
    static engine::Toggle* Toggle(engine::GameObject* parent, const std::string& name,
                                  const std::string& label);
    static engine::Slider* Slider(engine::GameObject* parent, const std::string& name, float min,
                                  float max, float value);
    static engine::InputField* InputField(engine::GameObject* parent, const std::string& name,
                                          const std::string& placeholder);
    static engine::ScrollRect* ScrollView(engine::GameObject* parent, const std::string& name);
    // A dialog's frame: a dimmed full-screen layer, built inactive so that the dialog component
    // added to it sees its fields on creation, with a centred card of `size` laid out as a
    // column. Returns the layer; `card` receives the card.
    static engine::GameObject* ModalCard(engine::GameObject* parent, const std::string& name,
                                         engine::Vector2 size, engine::GameObject*& card);
    // A round-cornered square showing a glyph of the UI font.
    static engine::Image* Icon(engine::GameObject* parent, const std::string& name,
                               const std::string& glyph, engine::Color background);
    // A gauge: a track with a filled image inside (the returned image).
    static engine::Image* Bar(engine::GameObject* parent, const std::string& name, float fill,
                              engine::Color color);
    static engine::VerticalLayoutGroup* Column(engine::GameObject* object, float spacing,
                                               float padding);
    static engine::HorizontalLayoutGroup* Row(engine::GameObject* object, float spacing,
                                              float padding);
    // Preferred size inside a layout group (below 0: keep).
    static void Prefer(engine::GameObject* object, float width, float height);
};

}  // namespace vantorra::ui
