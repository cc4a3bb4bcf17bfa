// Icons and numbers of the management screens.
#include "screens/ScreenDrawing.h"

#include "app/TextFormat.h"
#include "data/PresentationRef.h"
#include "ui/Theme.h"

namespace vantorra::screens {

void DrawIcon(engine::Image* image, const data::IconRef* icon) {
    if (image == nullptr) return;
    if (icon == nullptr || icon->Empty()) {
        image->SetSprite({});
        image->SetColor(engine::Color::Clear());
        return;
    }
    // An unauthored colour falls back to the theme rather than the loud "typo" magenta.
    engine::Color color = ui::Theme::Current().secondary;
    if (!icon->color.empty()) color = ui::Hex(icon->color.c_str());
    image->SetColor(color);
    image->SetSprite(engine::Sprite::FromGlyph(icon->glyph, ui::Theme::Current().text));
}

std::string N0(double value) {
    return app::FormatN0(value);
}

}  // namespace vantorra::screens
