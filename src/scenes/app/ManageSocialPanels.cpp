// The friends panel (friends, requests to answer, other players to ask, the players asked) and
// the settings panel (sound volumes and switches, and the logout).
#include "app/audio/AudioComponents.h"
#include "app/GameInstance.h"
#include "battle/BaseGamePlayManager.h"
#include "localisation/GameText.h"
#include "ui/UILanguageText.h"
#include "scenes/app/GameLanguages.h"
#include "scenes/app/GameSounds.h"
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "engine/Settings.h"
#include "screens/UIPlayer.h"
#include "screens/UIShop.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::Theme;
using ui::WidgetFactory;

namespace {
// Builds one titled card with a scrolling list of players. List can be a component type that has
// itemTemplate, container and emptyInfoObject. The returned list sits on the scroll view, directly
// under the card, and BuildFriendsPanel relies on that depth when it takes the list's parent for
// the card.
template <class List>
List* PlayerColumn(GameObject* parent, const std::string& name, const char* key, const char* text,
                   std::vector<std::string> actions) {
    GameObject* card = Card(parent, name);
    CardHeading(card, key, text);
    ScrollRect* scroll = WidgetFactory::ScrollView(card, "List");
    scroll->SetHorizontal(false);
    RectOf(scroll->Owner())->Stretch(8, 8, 8, 44);
    auto* list = scroll->Owner()->AddComponent<List>();
    // The actions name the buttons in a row, such as Accept and Decline; an empty vector gives
    // rows without any.
    list->itemTemplate = PlayerRowWith(std::move(actions));
    list->container = scroll->Owner()->Find("Viewport/Content");
    // Placed on the scroll view and not in its content, so the message is not laid out as a row
    // and fills the whole list area.
    Text* empty = TextLabel(scroll->Owner(), "Empty", SceneTexts::EMPTY_LIST, "Nothing here yet",
                            Theme::Current().bodySize, Theme::Current().mutedText,
                            TextAnchor::MiddleCenter);
    RectOf(empty->Owner())->Stretch();
    list->emptyInfoObject = empty->Owner();
    return list;
}

// Settings of the sound channels: a slider per channel and two on/off switches.
void VolumeRow(GameObject* card, const char* name, const char* key, const char* text,
                 app::AudioComponent::SettingType type) {
    const Theme& t = Theme::Current();
    GameObject* row = WidgetFactory::Object(card, name);
    WidgetFactory::Prefer(row, -1, 44);
    Text* label = TextLabel(row, "Label", key, text, t.bodySize, t.text);
    RectTransform* labelRect = RectOf(label->Owner());
    // The label ends at 42% of the row and the slider starts there; the two fractions have to
    // change together.
    labelRect->SetAnchors({0, 0}, {0.42f, 1});
    labelRect->SetOffsetMin({0, 0});
    labelRect->SetOffsetMax({0, 0});
    Slider* slider = WidgetFactory::Slider(row, "Slider", 0, 1, 1);
    RectTransform* sliderRect = RectOf(slider->Owner());
    // Both vertical anchors lie at the middle, so the slider is 12 + 12 = 24 units high and
    // centred in the 44 unit row.
    sliderRect->SetAnchors({0.42f, 0.5f}, {1, 0.5f});
    sliderRect->SetOffsetMin({0, -12});
    sliderRect->SetOffsetMax({-6, 12});
    auto* setting = slider->Owner()->AddComponent<app::AudioSlider>();
    // The type is what binds this slider to its channel; the rows are otherwise alike.
    setting->type = type;
}

void SwitchRow(GameObject* card, const char* name, const char* key, const char* text,
                 app::AudioComponent::SettingType type) {
    const Theme& t = Theme::Current();
    Toggle* toggle = WidgetFactory::Toggle(card, name, text);
    WidgetFactory::Prefer(toggle->Owner(), -1, 40);
    if (GameObject* label = toggle->Owner()->Find("Label")) {
        // The toggle was made with the plain text; this ties its label to the key, so that it
        // follows the language like the labels made with TextLabel.
        ui::Localise(label->GetComponent<Text>(), key, text);
        label->GetComponent<Text>()->SetFontSize(t.bodySize);
    }
    auto* setting = toggle->Owner()->AddComponent<app::AudioToggle>();
    setting->type = type;
}

// One button per language, each named in its own language so a player who cannot read the
// current one still finds theirs; a tap switches every open screen at once.
void LanguageRow(GameObject* card) {
    const Theme& t = Theme::Current();
    app::LanguageManager* manager = GameLanguageManager();
    // Leaves before the row is made, so with fewer than two languages the card shows neither the
    // label nor an empty gap.
    if (manager == nullptr || manager->LanguageKeys().size() < 2) return;
    GameObject* row = WidgetFactory::Object(card, "Language");
    WidgetFactory::Prefer(row, -1, 50);
    WidgetFactory::Row(row, 10, 2)->SetChildAlignment(TextAnchor::MiddleLeft);
    Text* label = TextLabel(row, "Label", SceneTexts::LANGUAGE, "Language", t.bodySize, t.text);
    WidgetFactory::Prefer(label->Owner(), 130, 44);
    for (const std::string& key : manager->LanguageKeys()) {
        // The name is looked up in the language of the key, not in the current one, and is set as
        // plain text, so it stays the same after a switch.
        engine::Button* button = WidgetFactory::Button(
            row, "Language" + key, manager->TextIn(key, app::GameText::LANGUAGE_NAME),
            ui::ButtonStyle::Secondary);
        WidgetFactory::Prefer(button->Owner(), 112, 44);
        // The key is copied into the lambda; a reference into the manager's list would have to
        // outlive this function until the tap.
        button->OnClick().Add(button, "ChangeLanguage", [key] { SwitchLanguage(key); });
    }
}
}  // namespace

void BuildFriendsPanel(ManageContext& context) {
    auto* friends = BodyPanel<PanelGroup>(context, "Friends");
    context.friends = friends;
    GameObject* root = friends->Owner();
    auto* mine = PlayerColumn<screens::UIFriendList>(root, "Friends", SceneTexts::FRIENDS,
                                                     "Friends", {"Delete"});
    auto* requests = PlayerColumn<screens::UIFriendRequestList>(
        root, "Requests", SceneTexts::FRIEND_REQUESTS, "Requests", {"Accept", "Decline"});
    auto* players = PlayerColumn<screens::UIHelperList>(root, "Players", SceneTexts::PLAYERS,
                                                        "Players", {"Request"});
    // No actions: a request already sent is just listed here.
    auto* sent = PlayerColumn<screens::UISentFriendRequestList>(
        root, "Sent", SceneTexts::SENT_FRIEND_REQUESTS, "Sent requests", {});
    // Cards are the lists' grandparents; place the cards: one above the other on a tall screen,
    // two by two on a wide one (the players to ask beside those asked).
    GameObject* cards[] = {mine->Owner()->Parent(), requests->Owner()->Parent(),
                           players->Owner()->Parent(), sent->Owner()->Parent()};
    // The integer division i / 2 picks the row and i % 2 the column of the wide layout. For i = 2
    // the tall strip runs from 0.25 to 0.5 of the height, and the wide cell has left = 0 and top =
    // 0.5, the lower left quarter. Heights count from the bottom, hence the 1 - to and 1 - from.
    for (int i = 0; i < 4; ++i) {
        const float from = static_cast<float>(i) / 4.0f;
        const float to = static_cast<float>(i + 1) / 4.0f;
        const float left = static_cast<float>(i % 2) / 2.0f;
        const float top = 1.0f - static_cast<float>(i / 2) / 2.0f;
        context.layout->Place(cards[i], {{0, 1 - to}, {1, 1 - from}, {0, 6}, {0, -6}},
                              {{left, top - 0.5f}, {left + 0.5f, top}, {6, 6}, {-6, -6}});
    }
    friends->parts = {mine, requests, players, sent};
    FinishPanel(friends);
}

void BuildSettingsPanel(ManageContext& context) {
    const Theme& t = Theme::Current();
    GameObject* card = nullptr;
    // ModalCard returns the outer layer and sets card to the box inside it. The panel component
    // goes on the layer, so hiding it takes the whole dialog away, while the rows go into the
    // card.
    GameObject* layer = WidgetFactory::ModalCard(context.canvas, "Settings", {560, 620}, card);
    auto* panel = layer->AddComponent<ui::UIBase>();
    panel->hideOnCreate = true;
    context.settings = panel;
    Text* title = TextLabel(card, "Title", SceneTexts::SETTINGS, "Settings", t.titleSize, t.accent,
                            TextAnchor::MiddleCenter);
    title->SetFontStyle(Text::Style::Bold);
    WidgetFactory::Prefer(title->Owner(), -1, 40);
    using Type = app::AudioComponent::SettingType;
    VolumeRow(card, "Master", SceneTexts::MASTER_VOLUME, "Master volume", Type::MASTER);
    VolumeRow(card, "Bgm", SceneTexts::MUSIC_VOLUME, "Music", Type::BGM);
    VolumeRow(card, "Sfx", SceneTexts::SOUND_VOLUME, "Sound effects", Type::SFX);
    SwitchRow(card, "MusicOn", SceneTexts::MUTE_MUSIC, "Music on", Type::BGM);
    SwitchRow(card, "SoundOn", SceneTexts::MUTE_SOUND, "Sounds on", Type::SFX);
    LanguageRow(card);
    // The summon's price question, for players who know the prices by heart.
    Toggle* ask = WidgetFactory::Toggle(card, "AskPrice", "Ask before a summon");
    WidgetFactory::Prefer(ask->Owner(), -1, 40);
    if (GameObject* label = ask->Owner()->Find("Label")) {
        ui::Localise(label->GetComponent<Text>(), SceneTexts::ASK_BEFORE_SUMMON,
                     "Ask before a summon");
        label->GetComponent<Text>()->SetFontSize(t.bodySize);
    }
    // The stored number means the opposite of the switch: 0 is ask, anything else is skip. A
    // player with nothing stored gets the default 0, so the switch is on. It is set before the
    // listener is added, so filling it in does not write the setting back.
    ask->SetIsOn(engine::Settings::GetInt(screens::UILootBox::kSkipConfirmSetting, 0) == 0);
    ask->OnValueChanged().Add(ask, "Store", [](bool on) {
        engine::Settings::SetInt(screens::UILootBox::kSkipConfirmSetting, on ? 0 : 1);
    });
    // How auto play chooses in battle; the pause menu has the same switch.
    Toggle* smart = WidgetFactory::Toggle(card, "SmartAutoPlay", "Smart auto play");
    WidgetFactory::Prefer(smart->Owner(), -1, 40);
    if (GameObject* label = smart->Owner()->Find("Label")) {
        ui::Localise(label->GetComponent<Text>(), SceneTexts::SMART_AUTO_PLAY, "Smart auto play");
        label->GetComponent<Text>()->SetFontSize(t.bodySize);
    }
    using Manager = battle::BaseGamePlayManager;
    // Holds a Ref and not a plain pointer, because a copy of this lambda lives on in the gear
    // button's listener. The switch is set without notifying, so showing the policy does not store
    // it again.
    const auto showPolicy = [smartRef = Ref<Toggle>(smart)] {
        if (Toggle* toggle = smartRef.Get())
            toggle->SetIsOnWithoutNotify(Manager::StoredAutoPolicy() == battle::AutoPolicy::Smart);
    };
    showPolicy();
    // Switching off stores Random, the other choice made here, and does not erase the setting.
    smart->OnValueChanged().Add(smart, "Store", [](bool on) {
        Manager::StoreAutoPolicy(on ? battle::AutoPolicy::Smart : battle::AutoPolicy::Random);
    });

    GameObject* buttons = WidgetFactory::Object(card, "Buttons");
    WidgetFactory::Prefer(buttons, -1, 56);
    WidgetFactory::Row(buttons, 16, 2)->SetChildAlignment(TextAnchor::MiddleCenter);
    engine::Button* logout =
        TextButton(buttons, "Logout", SceneTexts::LOGOUT, "Logout", ui::ButtonStyle::Danger);
    WidgetFactory::Prefer(logout->Owner(), 180, 50);
    // The service is looked up at the time of the tap, and without one the tap does nothing. The
    // game instance is told from the callback that Logout is given, and is looked up again there
    // since it may be gone by then.
    logout->OnClick().Add(logout, "Logout", [] {
        auto* service = app::GameInstance::GameService();
        if (service == nullptr) return;
        service->Logout([] {
            if (auto* instance = app::GameInstance::Singleton()) instance->OnGameServiceLogout();
        });
    });
    engine::Button* close =
        TextButton(buttons, "Close", SceneTexts::CLOSE, "Close", ui::ButtonStyle::Secondary);
    WidgetFactory::Prefer(close->Owner(), 180, 50);
    // The listener keeps a Ref to the panel and checks it, so a tap after the panel is gone has no
    // effect.
    close->OnClick().Add(panel, "Hide", [self = Ref<ui::UIBase>(panel)] {
        if (ui::UIBase* p = self.Get()) p->Hide();
    });

    // The gear is found by its path, so the header has to be on the canvas before this function
    // runs. Without it the panel is still built, but nothing here opens it.
    if (GameObject* gear = context.canvas->Find("Header/Settings")) {
        gear->GetComponent<engine::Button>()->OnClick().Add(
            gear, "OpenSettings", [self = Ref<ui::UIBase>(panel), showPolicy] {
                // Another player's login forgets the stored policy: show what is stored now.
                showPolicy();
                if (ui::UIBase* p = self.Get()) p->Show();
            });
        gear->GetComponent<engine::Button>()->OnClick().Add(gear, "PlayTap", [] { PlayTap(); });
    }
    // Comes last, when the rows, their listeners and hideOnCreate are in place, so the layer is
    // not switched on half built.
    layer->SetActive(true);
}

}  // namespace vantorra::scenes
