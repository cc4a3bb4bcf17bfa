// The manage scene's header: the player (avatar, name, level with its bar), the currencies the
// content shows there (the soft and hard one by default), the stage stamina with its recovery
// countdown, and the gear that opens the settings. One row on a landscape window; on a portrait
// phone the currencies move to a second row.
#include <algorithm>

#include "data/GameDatabase.h"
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
// A compact chip (more than two currencies share the row) has a smaller icon and figure.
GameObject* Chip(GameObject* header, const std::string& name, Image*& icon, Text*& value,
                 bool compact = false) {
    const Theme& t = Theme::Current();
    Image* back = WidgetFactory::Panel(header, name, t.panelRaised, 30);
    back->SetOutline(t.border, 1.5f);
    GameObject* chip = back->Owner();
    icon = WidgetFactory::Icon(chip, "Icon", "", t.secondary);
    const float iconSize = compact ? 30 : 42;
    RectOf(icon->Owner())->SetFixed({0, 0.5f}, {compact ? 6.0f : 8.0f, 0}, {iconSize, iconSize});
    icon->SetCornerRadius(iconSize / 2);
    icon->SetRaycastTarget(false);
    value = WidgetFactory::Label(chip, "Value", "0", compact ? t.bodySize : t.headingSize, t.text);
    value->SetFontStyle(Text::Style::Bold);
    RectOf(value->Owner())->Stretch(compact ? 40 : 58, 0, compact ? 6 : 10, 0);
    return chip;
}

// The ids of the currencies the header shows, in the database's order; without a database the
// two the rules name.
std::vector<std::string> HeaderCurrencies() {
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (database == nullptr) return {"", ""};
    std::vector<std::string> ids;
    for (const auto& [id, currency] : database->Currencies()) {
        if (currency != nullptr && currency->showInHeader) ids.push_back(id);
    }
    return ids;
}
}  // namespace

void BuildHeader(ManageContext& context) {
    const Theme& t = Theme::Current();
    OrientationLayout& layout = *context.layout;
    Image* back = WidgetFactory::Panel(context.canvas, "Header", t.panel, 0);
    back->SetOutline(t.border, 1);
    GameObject* header = back->Owner();
    layout.Place(header, {{0, 1}, {1, 1}, {0, -150}, {0, 0}}, {{0, 1}, {1, 1}, {0, -96}, {0, 0}});
    auto* info = header->AddComponent<screens::UIAllPlayerInfo>();

    // The player.
    GameObject* player = WidgetFactory::Object(header, "Player");
    // On a landscape row the player leaves room for the chips right of it (sized for 1280 wide).
    const int chips = static_cast<int>(HeaderCurrencies().size());
    const float playerRight =
        chips <= 2 ? 0.42f
                   : std::max(0.2f, (1280.0f - 306 - 160.0f * static_cast<float>(chips)) / 1280);
    layout.Place(player, {{0, 1}, {1, 1}, {12, -84}, {-90, -8}},
                 {{0, 0}, {playerRight, 1}, {12, 8}, {0, -8}});
    Image* avatar = WidgetFactory::Icon(player, "Avatar", "\u265B", t.accent);
    RectOf(avatar->Owner())->SetFixed({0, 0.5f}, {4, 0}, {68, 68});
    avatar->SetCornerRadius(34);
    avatar->SetOutline(t.highlight, 2);
    auto* view = player->AddComponent<screens::UIPlayer>();
    Text* name = WidgetFactory::Label(player, "Name", "", t.subtitleSize, t.text);
    name->SetFontStyle(Text::Style::Bold);
    RectTransform* nameRect = RectOf(name->Owner());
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

    // Currencies and stamina: on a landscape window the chips line up leftwards from the gear,
    // on a portrait one they share the second row, the stamina a little wider.
    const std::vector<std::string> currencyIds = HeaderCurrencies();
    const int count = static_cast<int>(currencyIds.size());
    const bool compact = count > 2;
    const float chipWidth = compact ? 150 : 170;
    const float staminaWeight = 1.23f;
    const float rowWeight = static_cast<float>(count) + staminaWeight;
    const data::GameDatabase* database = data::GameDatabase::Current();
    Image* icon = nullptr;
    Text* value = nullptr;
    for (int i = 0; i < count; ++i) {
        const std::string& id = currencyIds[static_cast<size_t>(i)];
        // The soft and hard chip keep their names (scripts and pictures know them).
        const bool soft = database == nullptr ? i == 0 : id == database->softCurrency.id;
        const bool hard = database == nullptr ? i == 1 : !soft && id == database->hardCurrency.id;
        const std::string name = soft ? "Gold" : hard ? "Gems" : "Currency_" + id;
        GameObject* chip = Chip(header, name, icon, value, compact);
        auto* currency = chip->AddComponent<screens::UICurrency>();
        currency->imageIcon = icon;
        currency->textAmount = value;
        if (soft) {
            info->uiSoftCurrency = currency;
        } else if (hard) {
            info->uiHardCurrency = currency;
        } else {
            info->uiCurrencies.push_back({id, currency});
        }
        const float from = static_cast<float>(i) / rowWeight;
        const float to = static_cast<float>(i + 1) / rowWeight;
        const float right = -296 - static_cast<float>(count - 1 - i) * (chipWidth + 10);
        layout.Place(chip, {{from, 0}, {to, 0}, {i == 0 ? 12.0f : 4.0f, 10}, {-4, 66}},
                     {{1, 0.5f}, {1, 0.5f}, {right - chipWidth, -30}, {right, 30}});
    }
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
    layout.Place(stamina,
                 {{static_cast<float>(count) / rowWeight, 0},
                  {1, 0},
                  {count == 0 ? 12.0f : 4.0f, 10},
                  {-12, 66}},
                 {{1, 0.5f}, {1, 0.5f}, {-286, -30}, {-86, 30}});

    // The settings gear.
    engine::Button* gear = WidgetFactory::Button(header, "Settings", "", ui::ButtonStyle::Secondary);
    // The bold button face has no symbols; the gear is a plain label over it.
    Text* cog = WidgetFactory::Label(gear->Owner(), "Glyph", "\u2699", 32, t.text,
                                     TextAnchor::MiddleCenter);
    RectOf(cog->Owner())->Stretch();
    cog->SetRaycastTarget(false);
    layout.Place(gear->Owner(), {{1, 1}, {1, 1}, {-76, -76}, {-14, -14}},
                 {{1, 0.5f}, {1, 0.5f}, {-76, -31}, {-14, 31}});
    // BuildSettingsPanel binds the gear to the panel it makes.
}

}  // namespace vantorra::scenes
