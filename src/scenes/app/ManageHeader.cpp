// The manage scene's header: the player (avatar, name, level with its bar), the two currencies,
// the stage stamina with its recovery countdown, and the gear that opens the settings. One row on
// a landscape window; on a portrait phone the currencies move to a second row.
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "screens/UIPlayer.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::Theme;
using ui::WidgetFactory;

namespace {
// Builds one rounded chip and hands its icon and value label back through the two references,
// replacing whatever they held. The caller must copy both into its view before the next call,
// because BuildHeader passes the same two variables for gold, gems and stamina.
GameObject* Chip(GameObject* header, const char* name, Image*& icon, Text*& value) {
    const Theme& t = Theme::Current();
    Image* back = WidgetFactory::Panel(header, name, t.panelRaised, 30);
    back->SetOutline(t.border, 1.5f);
    GameObject* chip = back->Owner();
    icon = WidgetFactory::Icon(chip, "Icon", "", t.secondary);
    RectOf(icon->Owner())->SetFixed({0, 0.5f}, {8, 0}, {42, 42});
    // Half of the icon's 42 units, which turns the square into a circle.
    icon->SetCornerRadius(21);
    icon->SetRaycastTarget(false);
    value = WidgetFactory::Label(chip, "Value", "0", t.headingSize, t.text);
    value->SetFontStyle(Text::Style::Bold);
    // The text starts at 58: the icon's left margin of 8, its 42 units and a gap of 8.
    RectOf(value->Owner())->Stretch(58, 0, 10, 0);
    return chip;
}
}  // namespace

void BuildHeader(ManageContext& context) {
    const Theme& t = Theme::Current();
    OrientationLayout& layout = *context.layout;
    Image* back = WidgetFactory::Panel(context.canvas, "Header", t.panel, 0);
    back->SetOutline(t.border, 1);
    GameObject* header = back->Owner();
    // Portrait first, then landscape: 150 units tall for two rows, 96 for one. In portrait the
    // player takes 8 to 84 below the top edge, and the chips 10 to 66 above the bottom edge, which
    // is 84 to 140 below the top. The rows meet at 84, so a change to one of these heights has to
    // be carried to the others.
    layout.Place(header, {{0, 1}, {1, 1}, {0, -150}, {0, 0}}, {{0, 1}, {1, 1}, {0, -96}, {0, 0}});
    auto* info = header->AddComponent<screens::UIAllPlayerInfo>();

    // The player.
    GameObject* player = WidgetFactory::Object(header, "Player");
    layout.Place(player, {{0, 1}, {1, 1}, {12, -84}, {-90, -8}},
                 {{0, 0}, {0.42f, 1}, {12, 8}, {0, -8}});
    Image* avatar = WidgetFactory::Icon(player, "Avatar", "\u265B", t.accent);
    RectOf(avatar->Owner())->SetFixed({0, 0.5f}, {4, 0}, {68, 68});
    avatar->SetCornerRadius(34);
    avatar->SetOutline(t.highlight, 2);
    auto* view = player->AddComponent<screens::UIPlayer>();
    Text* name = WidgetFactory::Label(player, "Name", "", t.subtitleSize, t.text);
    name->SetFontStyle(Text::Style::Bold);
    RectTransform* nameRect = RectOf(name->Owner());
    // The name takes the upper half of the player's rect, the level row the lower half. Both start
    // at 86, past the avatar, which ends at 4 + 68 = 72.
    nameRect->SetAnchors({0, 0.5f}, {1, 1});
    nameRect->SetOffsetMin({86, 0});
    nameRect->SetOffsetMax({0, -2});
    view->textProfileName = name;
    GameObject* level = WidgetFactory::Object(player, "Level");
    RectTransform* levelRect = RectOf(level);
    levelRect->SetAnchors({0, 0}, {1, 0.5f});
    levelRect->SetOffsetMin({86, 4});
    levelRect->SetOffsetMax({-4, -2});
    auto* bar = level->AddComponent<screens::UILevel>();
    Text* levelText = WidgetFactory::Label(level, "Text", "", t.bodySize, t.highlight);
    levelText->SetFontStyle(Text::Style::Bold);
    RectOf(levelText->Owner())->SetFixed({0, 0.5f}, {0, 0}, {80, 26});
    Image* gauge = WidgetFactory::Bar(level, "Exp", 0, t.accent);
    // Bar returns the gauge image inside the track, so the placement has to go on its parent. The
    // track runs between the 80 wide level text and the 92 wide experience text, 4 units clear of
    // each.
    GameObject* track = gauge->Owner()->Parent();
    RectTransform* trackRect = RectOf(track);
    trackRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    trackRect->SetOffsetMin({84, -6});
    trackRect->SetOffsetMax({-96, 6});
    Text* exp = WidgetFactory::Label(level, "ExpText", "", t.smallSize, t.mutedText,
                                     TextAnchor::MiddleRight);
    RectOf(exp->Owner())->SetFixed({1, 0.5f}, {0, 0}, {92, 24});
    bar->textLevel = levelText;
    bar->useFormatForInfo = true;
    bar->imageExpGage = gauge;
    bar->textCollectPerNextExp = exp;
    view->uiLevel = bar;
    info->uiPlayer = view;

    // Currencies and stamina.
    Image* icon = nullptr;
    Text* value = nullptr;
    GameObject* gold = Chip(header, "Gold", icon, value);
    auto* soft = gold->AddComponent<screens::UICurrency>();
    soft->imageIcon = icon;
    soft->textAmount = value;
    info->uiSoftCurrency = soft;
    GameObject* gems = Chip(header, "Gems", icon, value);
    auto* hard = gems->AddComponent<screens::UICurrency>();
    hard->imageIcon = icon;
    hard->textAmount = value;
    info->uiHardCurrency = hard;
    GameObject* stamina = Chip(header, "Stamina", icon, value);
    // "26/30" on one line, with the countdown to the next point beside it (empty while full).
    RectOf(value->Owner())->Stretch(58, 0, 58, 0);
    value->SetWrap(false);
    Text* timer = WidgetFactory::Label(stamina, "Timer", "", t.smallSize, t.mutedText,
                                       TextAnchor::MiddleRight);
    RectOf(timer->Owner())->SetFixed({1, 0.5f}, {-10, 0}, {48, 24});
    auto* points = stamina->AddComponent<screens::UIStamina>();
    points->showMaximum = true;
    points->imageIcon = icon;
    points->textAmount = value;
    points->recoveryingTime = timer;
    info->uiStageStamina = points;

    // In portrait the chips share the width at 31, 31 and 38 percent. In landscape they hang from
    // the right edge, 170, 170 and 200 wide with gaps of 10. Gold then begins 646 from the right
    // while the player ends at 42 percent, so the two stay apart from a header width of about 1114
    // units upwards.
    layout.Place(gold, {{0, 0}, {0.31f, 0}, {12, 10}, {-4, 66}},
                 {{1, 0.5f}, {1, 0.5f}, {-646, -30}, {-476, 30}});
    layout.Place(gems, {{0.31f, 0}, {0.62f, 0}, {4, 10}, {-4, 66}},
                 {{1, 0.5f}, {1, 0.5f}, {-466, -30}, {-296, 30}});
    layout.Place(stamina, {{0.62f, 0}, {1, 0}, {4, 10}, {-12, 66}},
                 {{1, 0.5f}, {1, 0.5f}, {-286, -30}, {-86, 30}});

    // The settings gear.
    engine::Button* gear = WidgetFactory::Button(header, "Settings", "", ui::ButtonStyle::Secondary);
    // The bold button face has no symbols; the gear is a plain label over it.
    Text* cog = WidgetFactory::Label(gear->Owner(), "Glyph", "\u2699", 32, t.text,
                                     TextAnchor::MiddleCenter);
    RectOf(cog->Owner())->Stretch();
    // The label covers the whole button, so it must let taps through to the button under it.
    cog->SetRaycastTarget(false);
    layout.Place(gear->Owner(), {{1, 1}, {1, 1}, {-76, -76}, {-14, -14}},
                 {{1, 0.5f}, {1, 0.5f}, {-76, -31}, {-14, 31}});
    // BuildSettingsPanel binds the gear to the panel it makes.
}

}  // namespace vantorra::scenes
