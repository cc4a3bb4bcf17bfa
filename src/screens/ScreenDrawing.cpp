// Icons and numbers of the management screens.
#include "screens/ScreenDrawing.h"

#include "localisation/TextFormat.h"
#include "battle/BaseCharacterEntity.h"
#include "battle/BattleAssets.h"
#include "data/CharacterItem.h"
#include "data/PresentationRef.h"
#include "engine/World.h"
#include "player/PlayerItem.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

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

engine::GameObject* ShowCharacterModel(engine::GameObject* container,
                                       const player::PlayerItem& item, const std::string& name) {
    const data::CharacterItem* character = item.CharacterData();
    if (container == nullptr || character == nullptr) return nullptr;
    const battle::BattleAssets& assets = battle::BattleAssets::Of(container->GetWorld());
    if (!character->model.Empty() && assets.Has(battle::AssetKind::Model, character->model.id)) {
        engine::GameObject* figure =
            assets.Find(battle::AssetKind::Model, character->model)->Instantiate(container);
        figure->SetName(name);
        // A copy, so that the shown character never changes the player's own record.
        if (auto* entity = figure->GetComponent<battle::BaseCharacterEntity>())
            entity->SetItem(item.Clone());
        return figure;
    }
    engine::Image* icon = ui::WidgetFactory::Icon(container, name, character->icon.glyph,
                                                  ui::Theme::Current().secondary);
    DrawIcon(icon, &character->icon);
    engine::RectOf(icon->Owner())->Stretch();
    icon->SetRaycastTarget(false);
    return icon->Owner();
}

std::string N0(double value) {
    return app::FormatN0(value);
}

}  // namespace vantorra::screens
