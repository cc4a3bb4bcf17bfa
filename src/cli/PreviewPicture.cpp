// Drawing an item's preview in a world of its own, offscreen.
#include "cli/PreviewPicture.h"

#include "engine/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Screen.h"
#include "frontend/OffscreenTarget.h"
#include "player/PlayerItem.h"
#include "scenes/battle/BattleScene.h"
#include "screens/ScreenDrawing.h"
#include "screens/ScreenTemplates.h"
#include "screens/UIItem.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::cli {

namespace {
// Both the layout and the render target take their size from these two, while the column numbers
// further down are written out for 1280 by 720 and have to be changed along with them.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Builds one titled panel and returns the panel's object, so that the caller can hang its content
// under it. The panel is placed from the canvas's left edge and centred in height: 680 of the 720
// leaves 20 free above and below.
engine::GameObject* Column(engine::GameObject* canvas, const std::string& name, float left,
                           float width, const char* heading) {
    const ui::Theme& t = ui::Theme::Current();
    engine::Image* panel = ui::WidgetFactory::Panel(canvas, name, t.panel, t.radius);
    engine::RectOf(panel->Owner())->SetFixed({0, 0.5f}, {left, 0}, {width, 680});
    engine::Text* title = ui::WidgetFactory::Label(panel->Owner(), "Heading", heading,
                                                   t.headingSize, t.highlight);
    engine::RectOf(title->Owner())->SetFixed({0.5f, 1}, {0, -24}, {width - 32, 32});
    return panel->Owner();
}
}  // namespace

std::string DrawItemPreview(const data::GameDatabase& database,
                            const std::shared_ptr<player::PlayerItem>& item,
                            const std::string& details, const std::string& path) {
    // Tested before the world is built, since the figure step below dereferences `item`.
    if (item == nullptr) return "there is no item to draw";
    engine::World world;
    engine::Screen::SetSize(kWidth, kHeight);
    scenes::RegisterBattleTemplates(world, database);
    const ui::Theme& t = ui::Theme::Current();
    engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "Preview");
    engine::Image* back = ui::WidgetFactory::Panel(canvas, "Back", t.background, 0);
    engine::RectOf(back->Owner())->Stretch();

    // The columns share the width with gaps of 20: 20 + 240 ends at 260, 280 + 620 at 900 and 920
    // + 340 at 1260, which leaves 20 of the 1280 on the right.
    engine::GameObject* cardColumn = Column(canvas, "Card", 20, 240, "Card");
    engine::GameObject* card = screens::ItemCard().Instantiate(cardColumn);
    engine::RectOf(card)->SetFixed({0.5f, 0.5f}, {0, 0}, t.size.card);
    if (auto* view = card->GetComponent<screens::UIItem>()) view->SetData(item);

    engine::GameObject* detailColumn = Column(canvas, "Detail", 280, 620, "Details");
    engine::Text* text = ui::WidgetFactory::Label(detailColumn, "Text", details, t.smallSize,
                                                  t.text, engine::TextAnchor::UpperLeft);
    text->SetWrap(true);
    // The 56 keeps the text below the heading, which starts 24 down and is 32 high: 24 + 32 = 56.
    engine::RectOf(text->Owner())->Stretch(18, 18, 18, 56);

    engine::GameObject* figureColumn = Column(canvas, "Figure", 920, 340, "In battle");
    engine::GameObject* stand = ui::WidgetFactory::Object(figureColumn, "Stand");
    engine::RectOf(stand)->SetFixed({0.5f, 0.5f}, {0, -20}, {300, 520});
    // A null model means there is no figure to show; the stand then carries a note in its place.
    if (screens::ShowCharacterModel(stand, *item, "Model") == nullptr) {
        engine::Text* none = ui::WidgetFactory::Label(stand, "None", "(not a hero: no figure)",
                                                      t.bodySize, t.mutedText,
                                                      engine::TextAnchor::MiddleCenter);
        engine::RectOf(none->Owner())->Stretch();
    }

    // Three ticks carry the world 0.05 s on before it is drawn. Nothing ticks it afterwards, so
    // the picture shows that moment.
    for (int frame = 0; frame < 3; ++frame) world.Tick(1.0f / 60);
    frontend::OffscreenTarget target(kWidth, kHeight);
    if (!target.Valid()) return target.Error();
    target.Render(world);
    std::string error;
    if (!target.SavePng(path, error)) return error;
    return {};
}

}  // namespace vantorra::cli
