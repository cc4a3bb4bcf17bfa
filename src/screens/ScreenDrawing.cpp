// Icons and numbers of the management screens.
#include "screens/ScreenDrawing.h"

#include <algorithm>

#include "localisation/TextFormat.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/PresentationRef.h"
#include "engine/World.h"
#include "player/PlayerItem.h"
#include "screens/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::screens {

// Turns item and icon data into sprites and puts them on widgets. DrawItemPicture and
// ShowCharacterModel ask PortraitOf for a portrait first and build its sprite in PortraitSprite;
// without one they end in DrawIcon, the former directly, the latter after trying the scene's
// battle figure. Nothing is kept between calls, and theme colours are read afresh at each draw.
void DrawIcon(engine::Image* image, const data::IconRef* icon) {
    if (image == nullptr) return;
    if (icon == nullptr || icon->Empty()) {
        // A widget drawn before still holds its old sprite and colour, so both are replaced;
        // clearing only the sprite would leave a coloured square.
        image->SetSprite({});
        image->SetColor(engine::Color::Clear());
        return;
    }
    // An unauthored colour falls back to the theme rather than the loud "typo" magenta.
    engine::Color color = ui::Theme::Current().secondary;
    if (!icon->color.empty()) color = ui::Hex(icon->color.c_str());
    if (!icon->imagePath.empty()) {
        // The picture over the icon's colour; should it fail to load, the glyph shows instead.
        engine::Sprite picture = engine::Sprite::FromFile(icon->imagePath);
        picture.glyph = icon->glyph;
        picture.glyphColor = ui::Theme::Current().text;
        picture.backing = color;
        picture.keepAspect = true;
        // The icon's colour already sits in the sprite's backing, so the image itself stays white
        // and does not tint the picture. In the glyph case below the image's colour is the square
        // behind the glyph.
        image->SetColor(engine::Color::White());
        image->SetSprite(std::move(picture));
        return;
    }
    image->SetColor(color);
    image->SetSprite(engine::Sprite::FromGlyph(icon->glyph, ui::Theme::Current().text));
}

namespace {

// Looks the portrait up by definition id and, for a hero, its model id. Answers nullptr without a
// database or a definition, which callers take as the sign to fall back.
const data::Portrait* PortraitOf(const player::PlayerItem& item) {
    const data::GameDatabase* db = data::GameDatabase::Current();
    const data::BaseItem* definition = item.ItemData();
    if (db == nullptr || definition == nullptr) return nullptr;
    const data::CharacterItem* hero = item.CharacterData();
    return db->looks.PortraitOf(definition->Id(), hero != nullptr ? hero->model.id : "");
}

// Painted portraits are smoothed; small pictures are pixel art and keep their pixels.
constexpr int kLargestPixelArt = 160;

// Crop pixels become fractions of the picture: in a 400x800 picture the crop {100, 40, 200, 200}
// gives u 0.25 to 0.75 and v 0.05 to 0.3. A crop without width or height keeps the whole picture.
engine::Sprite PortraitSprite(const data::Portrait& portrait, const data::IconRef* icon,
                              bool cropped) {
    engine::Sprite sprite = engine::Sprite::FromFile(portrait.image.path);
    // At least 1, so a size of 0 never divides by zero.
    const auto w = static_cast<float>(std::max(1, portrait.image.width));
    const auto h = static_cast<float>(std::max(1, portrait.image.height));
    if (cropped && portrait.crop[2] > 0 && portrait.crop[3] > 0) {
        sprite.u0 = std::clamp(portrait.crop[0] / w, 0.0f, 1.0f);
        sprite.v0 = std::clamp(portrait.crop[1] / h, 0.0f, 1.0f);
        // The lower bound is u0, so the far edge cannot fall before the near one; a crop running
        // past the picture stops at 1.
        sprite.u1 = std::clamp((portrait.crop[0] + portrait.crop[2]) / w, sprite.u0, 1.0f);
        sprite.v1 = std::clamp((portrait.crop[1] + portrait.crop[3]) / h, sprite.v0, 1.0f);
    }
    // Both sides must fit: 160x160 keeps its pixels, 160x161 is smoothed.
    sprite.pixelArt = portrait.image.width <= kLargestPixelArt &&
                      portrait.image.height <= kLargestPixelArt;
    sprite.keepAspect = true;
    if (icon != nullptr) {
        sprite.glyph = icon->glyph;
        sprite.glyphColor = ui::Theme::Current().text;
        sprite.backing = icon->color.empty() ? ui::Theme::Current().secondary
                                             : ui::Hex(icon->color.c_str());
    }
    return sprite;
}

}  // namespace

void DrawItemPicture(engine::Image* image, const player::PlayerItem& item) {
    if (image == nullptr) return;
    const data::Portrait* portrait = PortraitOf(item);
    if (portrait == nullptr) {
        // The icon may be null here; DrawIcon then clears the widget.
        DrawIcon(image, item.Icon());
        return;
    }
    image->SetColor(engine::Color::White());
    image->SetSprite(PortraitSprite(*portrait, item.Icon(), true));
}

// Tries portrait, battle figure and icon in that order and answers the first that works. It does
// not clear the container, so a caller showing another hero removes the earlier object itself.
engine::GameObject* ShowCharacterModel(engine::GameObject* container,
                                       const player::PlayerItem& item, const std::string& name) {
    const data::CharacterItem* character = item.CharacterData();
    if (container == nullptr || character == nullptr) return nullptr;
    if (const data::Portrait* portrait = PortraitOf(item)) {
        engine::Image* picture = ui::WidgetFactory::Icon(container, name, "", engine::Color::White());
        picture->SetColor(engine::Color::White());
        // Uncropped and without an icon, so no glyph or backing is set behind the hero.
        engine::Sprite sprite = PortraitSprite(*portrait, nullptr, false);
        picture->SetSprite(std::move(sprite));
        engine::RectOf(picture->Owner())->Stretch();
        picture->SetRaycastTarget(false);
        return picture->Owner();
    }
    if (engine::GameObject* figure = ScreenServices::CharacterFigure(container, item, name))
        return figure;
    engine::Image* icon = ui::WidgetFactory::Icon(container, name, character->icon.glyph,
                                                  ui::Theme::Current().secondary);
    // The widget was made with the glyph alone; this adds the icon's picture or authored colour
    // when it has one.
    DrawIcon(icon, &character->icon);
    engine::RectOf(icon->Owner())->Stretch();
    icon->SetRaycastTarget(false);
    return icon->Owner();
}

std::string N0(double value) {
    return app::FormatN0(value);
}

}  // namespace vantorra::screens
