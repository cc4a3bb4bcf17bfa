// The manage scene, for now a header with the player's profile name, gold, gems and stage stamina
// read from the local tables every frame, and a card with the logout button. The management
// screens take the body over later.
#include <fmt/format.h>

#include "app/GameInstance.h"
#include "app/GameText.h"
#include "app/LanguageManager.h"
#include "data/GameDatabase.h"
#include "engine/World.h"
#include "engine/widgets/RectTransform.h"
#include "player/Player.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerStamina.h"
#include "scenes/app/GameScenes.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::ButtonStyle;
using ui::Theme;
using ui::WidgetFactory;

namespace {
class PlayerSummary : public Component {
public:
    Ref<Text> profileName, level, gold, gems, stamina, welcomeName;
    Ref<GameObject> header, chips;

protected:
    void Update() override {
        FitHeader();
        using app::LanguageManager;
        const auto player = player::Player::CurrentPlayer();
        const std::string name = player != nullptr ? player->ProfileName() : std::string();
        if (profileName) profileName->SetText(name);
        if (welcomeName) welcomeName->SetText(name);
        if (level) {
            level->SetText(player != nullptr
                               ? LanguageManager::GetText(app::GameText::TITLE_LEVEL) + " " +
                                     LanguageManager::FormatNumber(player->Level(), false)
                               : std::string());
        }
        const auto soft = player::PlayerCurrency::SoftCurrency();
        const auto hard = player::PlayerCurrency::HardCurrency();
        if (gold) gold->SetText(LanguageManager::FormatNumber(soft ? soft->Amount() : 0, false));
        if (gems) gems->SetText(LanguageManager::FormatNumber(hard ? hard->Amount() : 0, false));
        if (stamina) {
            const auto record = player::PlayerStamina::StageStamina();
            const data::GameDatabase* database = data::GameDatabase::Current();
            const int amount = record ? record->Amount() : 0;
            if (database != nullptr && player != nullptr) {
                const int max =
                    player::PlayerStamina::MaxAmount(database->stageStamina, player->Level());
                stamina->SetText(LanguageManager::FormatNumber(amount, false) + " / " +
                                 LanguageManager::FormatNumber(max, false));
            } else {
                stamina->SetText(LanguageManager::FormatNumber(amount, false));
            }
        }
    }

private:
    // On a narrow (portrait) screen the three chips go under the name instead of beside it.
    void FitHeader() {
        GameObject* bar = header.Get();
        GameObject* row = chips.Get();
        if (bar == nullptr || row == nullptr) return;
        const bool narrow = RectOf(Owner())->Size().x < 1100;
        if (narrow == narrow_ && fitted_) return;
        fitted_ = true;
        narrow_ = narrow;
        RectOf(bar)->SetSizeDelta({0, narrow ? 176.0f : 96.0f});
        RectTransform* rect = RectOf(row);
        if (narrow) {
            rect->SetAnchors({0, 0}, {1, 0});
            rect->SetPivot({0.5f, 0});
            rect->SetSizeDelta({-24, 76});
            rect->SetAnchoredPosition({0, 4});
        } else {
            rect->SetAnchors({1, 0}, {1, 1});
            rect->SetPivot({1, 0.5f});
            rect->SetSizeDelta({640, 0});
            rect->SetAnchoredPosition({-16, 0});
        }
        for (GameObject* text :
             {profileName ? profileName->Owner() : nullptr, level ? level->Owner() : nullptr}) {
            if (text == nullptr) continue;
            RectTransform* textRect = RectOf(text);
            textRect->SetAnchors({0, 1}, {1, 1});
            textRect->SetPivot({0, 1});
        }
        if (profileName) {
            RectOf(profileName->Owner())->SetSizeDelta({narrow ? -130.0f : -770.0f, 44});
            RectOf(profileName->Owner())->SetAnchoredPosition({106, -12});
        }
        if (level) {
            RectOf(level->Owner())->SetSizeDelta({narrow ? -130.0f : -770.0f, 26});
            RectOf(level->Owner())->SetAnchoredPosition({108, -58});
        }
        if (auto* avatar = bar->Find("Avatar")) {
            RectTransform* avatarRect = RectOf(avatar);
            avatarRect->SetAnchors({0, 1}, {0, 1});
            avatarRect->SetPivot({0, 1});
            avatarRect->SetSizeDelta({64, 64});
            avatarRect->SetAnchoredPosition({24, -16});
        }
    }

    bool fitted_ = false;
    bool narrow_ = false;
};

Text* Chip(GameObject* row, const char* name, const char* glyph, Color glyphColor,
           const char* titleKey, const char* titleText) {
    const Theme& t = Theme::Current();
    Image* back = WidgetFactory::Panel(row, name, t.panelRaised, t.smallRadius);
    back->SetOutline(t.border, 1.5f);
    GameObject* chip = back->Owner();
    WidgetFactory::Prefer(chip, 190, 60);
    WidgetFactory::Icon(chip, "Icon", glyph, glyphColor)->Owner();
    RectOf(chip->Find("Icon"))->SetFixed({0, 0.5f}, {10, 0}, {40, 40});
    Text* title = TextLabel(chip, "Title", titleKey, titleText, t.smallSize, t.mutedText);
    RectOf(title->Owner())->Stretch(62, 30, 8, 6);
    Text* value = WidgetFactory::Label(chip, "Value", "0", t.headingSize, t.text);
    value->SetFontStyle(Text::Style::Bold);
    RectOf(value->Owner())->Stretch(62, 4, 8, 24);
    return value;
}
}  // namespace

void BuildManageScene(World& world) {
    const Theme& t = Theme::Current();
    GameObject* canvas = WidgetFactory::Canvas(world, "Canvas");
    canvas->SetActive(false);
    auto* summary = canvas->AddComponent<PlayerSummary>();

    Image* header = WidgetFactory::Panel(canvas, "Header", t.panel, 0);
    RectTransform* headerRect = RectOf(header->Owner());
    headerRect->SetAnchors({0, 1}, {1, 1});
    headerRect->SetPivot({0.5f, 1});
    headerRect->SetSizeDelta({0, 96});
    Image* avatar = WidgetFactory::Icon(header->Owner(), "Avatar", "♛", t.accent);
    RectOf(avatar->Owner())->SetFixed({0, 0.5f}, {24, 0}, {64, 64});
    Text* profileName =
        WidgetFactory::Label(header->Owner(), "ProfileName", "", t.titleSize, t.text);
    profileName->SetFontStyle(Text::Style::Bold);
    RectOf(profileName->Owner())->Stretch(106, 40, 660, 12);
    Text* level = WidgetFactory::Label(header->Owner(), "Level", "", t.bodySize, t.highlight);
    RectOf(level->Owner())->Stretch(108, 10, 660, 56);

    GameObject* chips = WidgetFactory::Object(header->Owner(), "Chips");
    RectOf(chips)->SetAnchors({1, 0}, {1, 1});
    RectOf(chips)->SetPivot({1, 0.5f});
    RectOf(chips)->SetSizeDelta({640, 0});
    RectOf(chips)->SetAnchoredPosition({-16, 0});
    WidgetFactory::Row(chips, 12, 0)->SetChildAlignment(TextAnchor::MiddleRight);
    Text* gold =
        Chip(chips, "Gold", "●", ui::Hex("#f2c14e"), app::GameText::TITLE_SOFT_CURRENCY, "Gold(s)");
    Text* gems =
        Chip(chips, "Gems", "◆", ui::Hex("#6fd3ff"), app::GameText::TITLE_HARD_CURRENCY, "Gem(s)");
    Text* stamina =
        Chip(chips, "Stamina", "⚡", t.success, app::GameText::TITLE_STAGE_STAMINA, "Stamina");

    GameObject* body = WidgetFactory::Object(canvas, "Body");
    RectOf(body)->Stretch(24, 24, 24, 180);
    Image* cardBack = WidgetFactory::Panel(body, "Card", t.panel, t.radius);
    cardBack->SetOutline(t.border, 2);
    cardBack->SetShadowSize(10);
    GameObject* card = cardBack->Owner();
    RectOf(card)->SetFixed({0.5f, 0.5f}, {0, 20}, {620, 300});
    WidgetFactory::Column(card, 12, 30)->SetChildAlignment(TextAnchor::UpperCenter);
    Text* welcome = TextLabel(card, "Welcome", SceneTexts::WELCOME, "Welcome back", t.bodySize,
                              t.mutedText, TextAnchor::MiddleCenter);
    WidgetFactory::Prefer(welcome->Owner(), -1, 26);
    Text* welcomeName =
        WidgetFactory::Label(card, "Name", "", t.titleSize + 6, t.accent, TextAnchor::MiddleCenter);
    welcomeName->SetFontStyle(Text::Style::Bold);
    WidgetFactory::Prefer(welcomeName->Owner(), -1, 50);
    Text* hint = TextLabel(card, "Hint", SceneTexts::MANAGE_HINT,
                           "Your heroes, formations and the shop open here soon.", t.bodySize,
                           t.text, TextAnchor::MiddleCenter);
    hint->SetWrap(true);
    WidgetFactory::Prefer(hint->Owner(), -1, 60);
    engine::Button* logout =
        TextButton(card, "Logout", SceneTexts::LOGOUT, "Logout", ButtonStyle::Secondary);
    WidgetFactory::Prefer(logout->Owner(), 200, 48);
    logout->OnClick().Add(logout, "Logout", [] {
        auto* service = app::GameInstance::GameService();
        if (service == nullptr) return;
        service->Logout([] {
            if (auto* instance = app::GameInstance::Singleton()) instance->OnGameServiceLogout();
        });
    });

    summary->profileName = profileName;
    summary->level = level;
    summary->gold = gold;
    summary->gems = gems;
    summary->stamina = stamina;
    summary->welcomeName = welcomeName;
    summary->header = header->Owner();
    summary->chips = chips;
    canvas->SetActive(true);
}

}  // namespace vantorra::scenes
