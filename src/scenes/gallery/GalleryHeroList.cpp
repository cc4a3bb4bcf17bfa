// Hero rows of the gallery list.
#include "scenes/gallery/GalleryHeroList.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/RectTransform.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::scenes {

using namespace engine;
using ui::WidgetFactory;

// Builds a hero row and keeps its widgets in step with the hero record bound to it. The prefab's
// builder creates the row's parts on the root and hands them to the view, after which UpdateData
// writes a record into them and Clear blanks them. A click travels from the button on the root to
// the view. With no record, UpdateData leaves the widgets as they are.
void GalleryHeroView::UpdateData() {
    if (!data) return;
    if (textName) textName->SetText(data->name);
    if (textRole) textRole->SetText(data->role);
    if (imageIcon) {
        imageIcon->SetColor(data->color);
        imageIcon->SetSprite(Sprite::FromGlyph(data->glyph, ui::Theme::Current().text));
    }
}

// Only the texts and the sprite are blanked; the icon's colour stays until the next UpdateData
// sets it.
void GalleryHeroView::Clear() {
    if (textName) textName->SetText("");
    if (textRole) textRole->SetText("");
    if (imageIcon) imageIcon->SetSprite({});
}

Prefab GalleryHeroRow() {
    return {"HeroRow", [](GameObject& root) {
                // The theme is read inside the builder, so a row takes the theme that is current
                // when it is built.
                const ui::Theme& t = ui::Theme::Current();
                RectOf(&root);
                auto* back = root.AddComponent<Image>();
                back->SetColor(t.panelRaised);
                back->SetCornerRadius(t.smallRadius);
                WidgetFactory::Prefer(&root, -1, 56);
                auto* view = root.AddComponent<GalleryHeroView>();
                auto* button = root.AddComponent<Button>();
                button->SetTargetGraphic(back);
                button->OnClick().Add(view, "OnClick", [view] { view->OnClick(); });

                Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                RectOf(icon->Owner())->SetFixed({0, 0.5f}, {8, 0}, {42, 42});
                RectOf(icon->Owner())->SetPivot({0, 0.5f});
                // The icon lies on top of the button's area and must let clicks through to it.
                icon->SetRaycastTarget(false);
                Text* name = WidgetFactory::Label(&root, "Name", "", t.bodySize, t.text);
                name->SetFontStyle(Text::Style::Bold);
                // The icon covers 8 to 50 from the left, so starting at 62 leaves a gap of 12.
                RectOf(name->Owner())->Stretch(62, 0, 150, 0);
                Text* role = WidgetFactory::Label(&root, "Role", "", t.smallSize, t.mutedText,
                                                  TextAnchor::MiddleRight);
                RectOf(role->Owner())->Stretch(200, 0, 16, 0);
                Image* ring =
                    WidgetFactory::Panel(&root, "Selected", Color::Clear(), t.smallRadius);
                ring->SetOutline(t.highlight, 3);
                // The ring covers the whole row and would otherwise take each click meant for the
                // button.
                ring->SetRaycastTarget(false);
                RectOf(ring->Owner())->Stretch();
                view->textName = name;
                view->textRole = role;
                view->imageIcon = icon;
                // The view gets the ring's object rather than its image, because selection shows
                // or hides the whole object.
                view->selectedObject = ring->Owner();
            }};
}

}  // namespace vantorra::scenes
