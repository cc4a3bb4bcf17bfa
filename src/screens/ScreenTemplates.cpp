// Default card and row templates of the management screens.
#include "screens/ScreenTemplates.h"

#include "engine/widgets/RectTransform.h"
#include "screens/UIItem.h"
#include "screens/UIPlayer.h"
#include "screens/UIShop.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::screens {

using namespace engine;
using ui::WidgetFactory;

namespace {
// Builds the cards and rows as prefabs: a name and a function that fills an empty root object.
// Each function sizes and paints the root through Card, adds the view component, creates the child
// widgets and finally hands them to the view's fields. The view reaches its widgets through those
// fields, so a new widget has to be both created and assigned. Colours and text sizes come from
// the theme current when the function runs, not when the prefab is made.
Image* Card(GameObject& root, float width, float height) {
    const ui::Theme& t = ui::Theme::Current();
    RectOf(&root)->SetSizeDelta({width, height});
    auto* back = root.AddComponent<Image>();
    back->SetColor(t.panelRaised);
    back->SetCornerRadius(t.smallRadius);
    // The preferred size repeats the rect's own, so the card measures the same whether it is
    // placed by hand or by a layout.
    WidgetFactory::Prefer(&root, width, height);
    return back;
}

// A 22x22 badge pinned to a corner of the card. It answers the object rather than the image,
// because the views keep their markers as objects to switch on and off.
GameObject* Marker(GameObject* parent, const char* name, const char* glyph, Color color,
                   Vector2 anchor) {
    Image* mark = WidgetFactory::Icon(parent, name, glyph, color);
    RectOf(mark->Owner())->SetFixed(anchor, {0, 0}, {22, 22});
    // Lets a click on the badge reach the card's button beneath it.
    mark->SetRaycastTarget(false);
    return mark->Owner();
}
}  // namespace

// The whole card is one button, so the picture and the ring laid over it must not catch clicks.
// From the bottom up it holds the stat, the name and the icon, with the amount and the markers
// around the icon.
Prefab ItemCard() {
    return {"ItemCard", [](GameObject& root) {
                const ui::Theme& t = ui::Theme::Current();
                Image* back = Card(root, ui::Theme::size.card.x, ui::Theme::size.card.y);
                auto* view = root.AddComponent<UIItem>();
                auto* button = root.AddComponent<Button>();
                // The background is the button's graphic, so its states show on the whole card and
                // not on a child.
                button->SetTargetGraphic(back);
                // The captured view pointer stays valid because the view and the button sit on the
                // same root and go together.
                button->OnClick().Add(view, "OnClick", [view] { view->OnClick(); });
                Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                RectOf(icon->Owner())->SetFixed({0.5f, 1}, {0, -8}, {64, 64});
                icon->SetRaycastTarget(false);
                // Room for a name on two lines above the stat, so long names do not run into it.
                Text* title = WidgetFactory::Label(&root, "Title", "", t.captionSize, t.text,
                                                   TextAnchor::MiddleCenter);
                // Within the card however narrow its slot draws it, shortened past two lines.
                RectTransform* titleRect = RectOf(title->Owner());
                // Anchored to both ends of the bottom edge, so the width follows the card, less 4
                // on each side. The offsets make a strip from 28 to 68, 40 high, just above the
                // stat, which ends at 6 + 20 = 26.
                titleRect->SetAnchors({0, 0}, {1, 0});
                titleRect->SetOffsetMin({4, 28});
                titleRect->SetOffsetMax({-4, 68});
                title->SetEllipsis(true);
                Text* stat = WidgetFactory::Label(&root, "Stat", "", t.captionSize, t.mutedText,
                                                  TextAnchor::MiddleCenter);
                RectOf(stat->Owner())->SetFixed({0.5f, 0}, {0, 6}, {112, 20});
                Text* amount = WidgetFactory::Label(&root, "Amount", "", t.smallSize, t.accent,
                                                    TextAnchor::MiddleRight);
                RectOf(amount->Owner())->SetFixed({1, 1}, {-8, -8}, {60, 20});
                // Clear inside with an outline of 3, so it frames the card without hiding it. It
                // covers the whole card, and as a raycast target it would take every click meant
                // for the button.
                Image* ring =
                    WidgetFactory::Panel(&root, "Selected", Color::Clear(), t.smallRadius);
                ring->SetOutline(t.highlight, 3);
                ring->SetRaycastTarget(false);
                RectOf(ring->Owner())->Stretch();
                view->imageIcon = icon;
                view->textTitle = title;
                view->textDisplayStats = stat;
                view->textSelectedAmount = amount;
                view->selectedObject = ring->Owner();
                // Both team markers share the top left corner and the letter, so only the colour
                // tells them apart.
                view->inTeamObject = Marker(&root, "InTeam", "T", t.secondary, {0, 1});
                view->inSelectedTeamObject = Marker(&root, "InSelectedTeam", "T", t.accent, {0, 1});
                // Beside the icon, clear of the stat line under the name.
                GameObject* equipped = Marker(&root, "Equipped", "E", t.success, {1, 1});
                // Marker puts it right in the corner, where the selected amount stands, so it is
                // moved 16 in and 62 down.
                RectOf(equipped)->SetAnchoredPosition({-16, -62});
                view->equippedObject = equipped;
            }};
}

// Texts keep to the left and four buttons to the right. Each button has a place of its own, so
// hiding one does not shift the others.
Prefab PlayerRow() {
    return {"PlayerRow", [](GameObject& root) {
                const ui::Theme& t = ui::Theme::Current();
                Card(root, 560, 64);
                auto* view = root.AddComponent<UIPlayer>();
                Text* name = WidgetFactory::Label(&root, "Name", "", t.bodySize, t.text);
                // The 300 kept free on the right clears the buttons: the leftmost starts 230 + 68
                // = 298 from the right edge. That leaves 560 - 16 - 300 = 244 for the text.
                RectOf(name->Owner())->Stretch(16, 0, 300, 0);
                // Captures root by reference, which is fine because it is called only while this
                // function runs. Buttons are 68 wide and their x values step by 72, leaving a gap
                // of 4; a wider button needs a wider step and more room beside the name.
                auto button = [&root](const char* objectName, const char* label, float x,
                                      ui::ButtonStyle style) {
                    Button* b = WidgetFactory::Button(&root, objectName, label, style);
                    RectOf(b->Owner())->SetFixed({1, 0.5f}, {x, 0}, {68, 40});
                    return b;
                };
                view->textProfileName = name;
                Text* hero = WidgetFactory::Label(&root, "Hero", "", t.smallSize, t.mutedText);
                RectOf(hero->Owner())->Stretch(16, 0, 300, 0);
                view->textMainCharacter = hero;
                // Symbols rather than words, so the row needs no text of the table.
                view->buttonFriendRequest = button("Request", "+", -230, ui::ButtonStyle::Primary);
                // U+2713 is a check mark, U+2715 below a cross and U+2212 a minus sign, so the
                // font in use needs these glyphs.
                view->buttonFriendAccept =
                    button("Accept", "\u2713", -158, ui::ButtonStyle::Primary);
                view->buttonFriendDecline =
                    button("Decline", "\u2715", -86, ui::ButtonStyle::Secondary);
                view->buttonFriendDelete = button("Delete", "\u2212", -14, ui::ButtonStyle::Danger);
            }};
}

// The card itself is not a button; only its two pack buttons open the box. Everything above them
// is placed by its distance from the top edge.
Prefab LootBoxCard() {
    return {"LootBoxCard", [](GameObject& root) {
                const ui::Theme& t = ui::Theme::Current();
                Card(root, 300, 380);
                auto* view = root.AddComponent<UILootBox>();
                Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                RectOf(icon->Owner())->SetFixed({0.5f, 1}, {0, -12}, {96, 96});
                Text* title = WidgetFactory::Label(&root, "Title", "", t.headingSize, t.text,
                                                   TextAnchor::MiddleCenter);
                // The blocks follow each other closely: the title covers 120 to 148, the
                // description 150 to 190 and the chances 195 to 305. The buttons begin at 380 - 10
                // - 48 = 322, so a taller block means moving those below it.
                RectOf(title->Owner())->SetFixed({0.5f, 1}, {0, -120}, {280, 28});
                Text* description = WidgetFactory::Label(&root, "Description", "", t.smallSize,
                                                         t.mutedText, TextAnchor::UpperCenter);
                RectOf(description->Owner())->SetFixed({0.5f, 1}, {0, -150}, {280, 40});
                Text* chances = WidgetFactory::Label(&root, "Chances", "", t.smallSize, t.text,
                                                     TextAnchor::UpperLeft);
                RectOf(chances->Owner())->SetFixed({0.5f, 1}, {0, -195}, {270, 110});
                view->imageIcon = icon;
                view->textTitle = title;
                view->textDescription = description;
                view->textRewardChances = chances;
                // The index picks the object name, the side and the pack to open. Pack 0 stands 10
                // from the left and pack 1 stands 10 from the right, which leaves 300 - 2 * 10 - 2
                // * 135 = 10 between them.
                for (int i = 0; i < 2; ++i) {
                    Button* pack = WidgetFactory::Button(&root, "Pack" + std::to_string(i), "");
                    RectOf(pack->Owner())
                        ->SetFixed({i == 0 ? 0.0f : 1.0f, 0}, {i == 0 ? 10.0f : -10.0f, 10},
                                   {135, 48});
                    auto* price = pack->Owner()->AddComponent<UICurrency>();
                    // The button is made with an empty label, and that label becomes the price
                    // text, so UICurrency writes straight onto the button.
                    price->textAmount = pack->Owner()->GetComponentInChildren<Text>();
                    Image* coin = WidgetFactory::Icon(pack->Owner(), "Icon", "", t.secondary);
                    RectOf(coin->Owner())->SetFixed({0, 0.5f}, {8, 0}, {28, 28});
                    coin->SetRaycastTarget(false);
                    price->imageIcon = coin;
                    // Added in loop order, so entry i is the price on the button that calls
                    // OnClickOpen(i). Keep the two in step.
                    view->uiCurrencies.emplace_back(price);
                    // i is captured by value; a reference would be dangling by the time the button
                    // is clicked.
                    pack->OnClick().Add(view, "OnClickOpen" + std::to_string(i),
                                        [view, i] { view->OnClickOpen(i); });
                }
            }};
}

// One button over the whole card, as in ItemCard. The price is a plain text without a currency
// icon, unlike the UICurrency on the loot box packs.
Prefab PackageCard() {
    return {"PackageCard", [](GameObject& root) {
                const ui::Theme& t = ui::Theme::Current();
                Image* back = Card(root, 300, 200);
                auto* view = root.AddComponent<UIIapPackage>();
                auto* button = root.AddComponent<Button>();
                button->SetTargetGraphic(back);
                button->OnClick().Add(view, "OnClickOpen", [view] { view->OnClickOpen(); });
                Image* icon = WidgetFactory::Icon(&root, "Icon", "", t.secondary);
                RectOf(icon->Owner())->SetFixed({0, 1}, {12, -12}, {64, 64});
                icon->SetRaycastTarget(false);
                // Two lines for a long name ("Königliche Schatzkammer"), the story under them.
                Text* title = WidgetFactory::Label(&root, "Title", "", t.headingSize, t.text,
                                                   TextAnchor::UpperLeft);
                // The icon ends at 12 + 64 = 76, so the texts start at 90 and, 200 wide, stop 10
                // short of the right edge. The title covers 14 to 70 from the top and the
                // description 76 to 136, above the price that starts at 200 - 16 - 32 = 152.
                RectOf(title->Owner())->SetFixed({0, 1}, {90, -14}, {200, 56});
                Text* description = WidgetFactory::Label(&root, "Description", "", t.smallSize,
                                                         t.mutedText, TextAnchor::UpperLeft);
                RectOf(description->Owner())->SetFixed({0, 1}, {90, -76}, {200, 60});
                Text* price = WidgetFactory::Label(&root, "Price", "", t.bodySize, t.accent,
                                                   TextAnchor::MiddleCenter);
                RectOf(price->Owner())->SetFixed({0.5f, 0}, {0, 16}, {200, 32});
                view->imageIcon = icon;
                view->textTitle = title;
                view->textDescription = description;
                view->textPrice = price;
            }};
}

}  // namespace vantorra::screens
