// The home panel: a greeting, the current team's line-up and the two ways into the game.
#include "localisation/LanguageManager.h"
#include "engine/widgets/LayoutGroup.h"
#include "player/Player.h"
#include "player/PlayerClearStage.h"
#include "ui/UILanguageText.h"
#include "scenes/app/ManageParts.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "screens/UIFormationManager.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::Theme;
using ui::WidgetFactory;

namespace {
// Holds references to widgets that BuildHomePanel makes and assigns. Each is checked before use,
// so a widget that was not assigned is skipped. The line-up and the greeting are worked out in
// Show, the name in Update.
class HomePanel : public ui::UIBase {
public:
    Ref<screens::UIFormationDisplay> team;
    Ref<Text> name;
    Ref<ui::UILanguageText> greeting;

    void Show() override {
        ui::UIBase::Show();
        // The line-up is read again on every Show, so a formation changed on another panel appears
        // when the player comes back here.
        if (screens::UIFormationDisplay* display = team.Get()) display->SetFormationCharacters();
        // "Welcome back" only to a player who has been here before: one who has won a stage.
        if (ui::UILanguageText* text = greeting.Get()) {
            // Stays false when there are no records, and when the records there are belong to
            // other players. A null record is passed over before its player id is read.
            bool returning = false;
            for (const auto& [id, record] : player::PlayerClearStage::DataMap())
                returning = returning || (record && record->PlayerId() == player::Player::CurrentPlayerId());
            // The key and its fallback text are set together, before Refresh, so that both
            // describe the same greeting.
            text->dataKey = returning ? SceneTexts::WELCOME : SceneTexts::WELCOME_NEW;
            text->defaultText = returning ? "Welcome back" : "Welcome";
            text->Refresh();
        }
    }

protected:
    void Update() override {
        const auto player = player::Player::CurrentPlayer();
        // Set again on each update, so a changed profile name or another current player shows
        // without reopening the panel. With no player the label is emptied.
        if (Text* label = name.Get()) label->SetText(player ? player->ProfileName() : std::string());
    }
};
}  // namespace

void BuildHomePanel(ManageContext& context) {
    const Theme& t = Theme::Current();
    auto* home = BodyPanel<HomePanel>(context, "Home");
    context.home = home;
    GameObject* root = home->Owner();

    GameObject* welcome = Card(root, "Welcome");
    // In portrait the three cards are stacked: welcome 38 percent, actions 20, team 42. In
    // landscape welcome and actions share the upper 58 percent side by side, over the team. Facing
    // edges are each pulled back by 6, which leaves 12 between two cards.
    context.layout->Place(welcome, {{0, 0.62f}, {1, 1}, {0, 6}, {0, 0}},
                          {{0, 0.42f}, {0.5f, 1}, {0, 6}, {-6, 0}});
    Text* greeting = TextLabel(welcome, "Greeting", SceneTexts::WELCOME, "Welcome back", t.bodySize,
                               t.mutedText, TextAnchor::MiddleCenter);
    // Show changes the text's key, so the panel keeps the language component that sits on the
    // label, not the label itself.
    home->greeting = greeting->Owner()->GetComponent<ui::UILanguageText>();
    // The three texts are placed by fractions of the card's height with zero offsets, so they
    // spread with the card in both layouts.
    RectOf(greeting->Owner())->SetAnchors({0, 0.7f}, {1, 0.9f});
    RectOf(greeting->Owner())->SetOffsetMin({0, 0});
    RectOf(greeting->Owner())->SetOffsetMax({0, 0});
    Text* name = WidgetFactory::Label(welcome, "Name", "", t.displaySize, t.accent,
                                      TextAnchor::MiddleCenter);
    name->SetFontStyle(Text::Style::Bold);
    RectOf(name->Owner())->SetAnchors({0, 0.42f}, {1, 0.72f});
    RectOf(name->Owner())->SetOffsetMin({0, 0});
    RectOf(name->Owner())->SetOffsetMax({0, 0});
    home->name = name;
    Text* motto = TextLabel(welcome, "Motto", SceneTexts::HOME_TITLE, "Adventure awaits",
                            t.headingSize, t.text, TextAnchor::MiddleCenter);
    RectOf(motto->Owner())->SetAnchors({0, 0.14f}, {1, 0.4f});
    RectOf(motto->Owner())->SetOffsetMin({0, 0});
    RectOf(motto->Owner())->SetOffsetMax({0, 0});

    GameObject* actions = Card(root, "Actions");
    context.layout->Place(actions, {{0, 0.42f}, {1, 0.62f}, {0, 6}, {0, -6}},
                          {{0.5f, 0.42f}, {1, 1}, {6, 6}, {0, 0}});
    WidgetFactory::Column(actions, 14, 24)->SetChildAlignment(TextAnchor::MiddleCenter);
    // The button gets no handler here, and its object name is part of the path by which it is
    // bound. Renaming it or its card means changing that path too.
    engine::Button* battle =
        TextButton(actions, "Battle", SceneTexts::HOME_NEXT_STAGE, "Go to battle");
    WidgetFactory::Prefer(battle->Owner(), -1, 64);
    engine::Button* summon = TextButton(actions, "Summon", SceneTexts::HOME_SUMMON, "Summon heroes",
                                        ui::ButtonStyle::Secondary);
    WidgetFactory::Prefer(summon->Owner(), -1, 64);

    GameObject* team = Card(root, "Team");
    context.layout->Place(team, {{0, 0}, {1, 0.42f}, {0, 0}, {0, -6}},
                          {{0, 0}, {1, 0.42f}, {0, 0}, {0, -6}});
    CardHeading(team, SceneTexts::HOME_TEAM, "Current team");
    Text* power = WidgetFactory::Label(team, "Power", "", t.bodySize, t.accent,
                                       TextAnchor::MiddleRight);
    RectOf(power->Owner())->SetAnchors({0, 1}, {1, 1});
    RectOf(power->Owner())->SetOffsetMin({0, -42});
    RectOf(power->Owner())->SetOffsetMax({-Theme::space.xl, -8});
    team->AddComponent<TeamPowerLabel>()->text = power;
    GameObject* lineUp = WidgetFactory::Object(team, "LineUp");
    // The top margin of 46 clears the power label, whose band ends 42 below the card's top.
    RectOf(lineUp)->Stretch(12, 12, 12, 46);
    WidgetFactory::Row(lineUp, 18, 4)->SetChildAlignment(TextAnchor::MiddleCenter);
    auto* display = lineUp->AddComponent<screens::UIFormationDisplay>();
    // Builds five sockets, Slot0 to Slot4, from the left.
    for (int i = 0; i < 5; ++i) {
        Image* socket = WidgetFactory::Panel(lineUp, "Slot" + std::to_string(i), t.background,
                                             t.radius);
        socket->SetOutline(t.border, 1.5f);
        WidgetFactory::Prefer(socket->Owner(), 112, 112);
        GameObject* container = WidgetFactory::Object(socket->Owner(), "Character");
        RectOf(container)->Stretch(8, 8, 8, 8);
        // The display gets the inner object, not the socket, so the framed panel stays apart from
        // the character put inside. The order of this list is the order of the sockets on screen.
        display->containers.emplace_back(container);
    }
    home->team = display;

    // The two buttons open the stages and the shop tabs; the shell binds them (Actions/...).
    FinishPanel(home);
}

}  // namespace vantorra::scenes
