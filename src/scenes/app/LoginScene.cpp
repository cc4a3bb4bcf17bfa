// The login scene: the game's title over a tap-to-start prompt, the login dialog (user name,
// password, login, register-or-login, guest, create account) and the register dialog.
#include "app/GameInstance.h"
#include "localisation/GameText.h"
#include "localisation/LanguageManager.h"
#include "ui/UILanguageText.h"
#include "engine/World.h"
#include "engine/widgets/RectTransform.h"
#include "scenes/app/GameScenes.h"
#include "scenes/app/GameSounds.h"
#include "scenes/app/LoginSceneManager.h"
#include "scenes/app/SceneTexts.h"
#include "scenes/app/SceneWidgets.h"
#include "scenes/app/UIAuthentication.h"
#include "ui/Theme.h"

namespace vantorra::scenes {

using namespace engine;
using ui::ButtonStyle;
using ui::Theme;
using ui::WidgetFactory;

namespace {
// Builds the login scene's widgets in code, then wires them to two UIAuthentication forms and a
// LoginSceneManager. The small helpers make the title, captioned fields, dialog cards and buttons,
// and BuildLoginScene puts them together. Objects holding components are built inactive, have
// their references filled in, and are activated afterwards, because the manager's Awake already
// uses its references. Button clicks go to the forms or the manager, and the forms report back
// through eventLogin and eventRegister, which swap the dialogs.
void TitleBlock(GameObject* canvas) {
    const Theme& t = Theme::Current();
    GameObject* block = WidgetFactory::Object(canvas, "TitleBlock");
    RectOf(block)->SetAnchors({0, 1}, {1, 1});
    RectOf(block)->SetPivot({0.5f, 1});
    RectOf(block)->SetAnchoredPosition({0, -70});
    RectOf(block)->SetSizeDelta({0, 150});
    Text* title = TextLabel(block, "Title", app::GameText::TITLE_PROFILE_NAME_DIALOG, "Vantorra",
                            t.titleSize * 2.4f, t.accent, TextAnchor::MiddleCenter);
    title->SetFontStyle(Text::Style::Bold);
    // The insets run left, bottom, right, top. In the block's height of 150 the title gets the
    // upper 100, the subtitle's top inset of 104 leaves it the lower 46, and the rule is placed at
    // 52, near the line between them.
    RectOf(title->Owner())->Stretch(0, 50, 0, 0);
    Text* subtitle =
        TextLabel(block, "Subtitle", SceneTexts::GAME_SUBTITLE, "Heroes of the Shattered Crown",
                  t.headingSize, t.mutedText, TextAnchor::MiddleCenter);
    RectOf(subtitle->Owner())->Stretch(0, 0, 0, 104);
    // A thin accent rule under the title.
    Image* rule = WidgetFactory::Panel(block, "Rule", t.highlight, 2);
    RectOf(rule->Owner())->SetFixed({0.5f, 0}, {0, 52}, {220, 3});
}

// Adds two children to the card's column, a caption and the input under it. The caption's object
// is named with a "Caption" suffix so that the input alone keeps the plain name, which script
// paths such as Canvas/LoginDialog/Username rely on.
InputField* Field(GameObject* card, const char* name, const char* key, const char* defaultText) {
    const Theme& t = Theme::Current();
    Text* caption =
        TextLabel(card, std::string(name) + "Caption", key, defaultText, t.smallSize, t.mutedText);
    WidgetFactory::Prefer(caption->Owner(), -1, 20);
    InputField* field = WidgetFactory::InputField(card, name, defaultText);
    WidgetFactory::Prefer(field->Owner(), -1, 46);
    // The placeholder uses the same key as the caption, so both show the same text in whichever
    // language is current.
    ui::Localise(field->Placeholder()->GetComponent<Text>(), key, defaultText);
    // The limit of 32 applies to user names and passwords alike, since each input of both dialogs
    // is made here.
    field->SetCharacterLimit(32);
    return field;
}

// Returns the card inactive, so the caller can add a form and fill its fields before the form
// wakes. The caller must activate the card itself. The height is fixed and does not follow the
// content, so adding a row means raising the number passed in.
GameObject* Card(GameObject* canvas, const char* name, const char* titleKey, const char* titleText,
                 float height) {
    const Theme& t = Theme::Current();
    Image* back = WidgetFactory::Panel(canvas, name, t.panel, t.radius);
    back->SetOutline(t.border, 2);
    back->SetShadowSize(12);
    GameObject* card = back->Owner();
    card->SetActive(false);
    RectOf(card)->SetFixed({0.5f, 0.5f}, {0, -70}, {500, height});
    // Gap 10 and padding 26. The login card's rows add up to 306 (36 for the title, two fields of
    // 20 + 46, three button rows of 46), its seven gaps to 70 and the padding to 52, which makes
    // 428 of the 430 passed in. The register card needs 402 of its 420.
    WidgetFactory::Column(card, 10, 26)->SetChildAlignment(TextAnchor::UpperCenter);
    Text* title = TextLabel(card, "Title", titleKey, titleText, t.subtitleSize, t.accent,
                            TextAnchor::MiddleCenter);
    title->SetFontStyle(Text::Style::Bold);
    WidgetFactory::Prefer(title->Owner(), -1, 36);
    return card;
}

// The height matches the 46 of the input fields and of the button rows. Buttons that stand
// directly in a card's column leave the width at its default, while those sharing a row pass their
// own.
engine::Button* WideButton(GameObject* parent, const char* name, const char* key, const char* text,
                           ButtonStyle style, float width = -1) {
    engine::Button* button = TextButton(parent, name, key, text, style);
    WidgetFactory::Prefer(button->Owner(), width, 46);
    return button;
}
}  // namespace

void BuildLoginScene(World& world) {
    const Theme& t = Theme::Current();
    GameObject* canvas = WidgetFactory::Canvas(world, "Canvas");
    // The canvas stays inactive while everything under it is built, so no component on it starts
    // with half its references set.
    canvas->SetActive(false);
    TitleBlock(canvas);

    // The whole screen is the start button; only its label shows.
    engine::Button* start = WidgetFactory::Button(canvas, "ClickStart", "", ButtonStyle::Secondary);
    GameObject* startObject = start->Owner();
    RectOf(startObject)->Stretch();
    startObject->GetComponent<Image>()->SetColor(Color::Clear());
    startObject->GetComponent<Image>()->SetOutline(Color::Clear(), 0);
    // The button was made with an empty text, so its label is given its key, size and place here.
    // The prompt sits near the bottom of the screen, 150 above the edge.
    if (auto* label = startObject->Find("Label")) {
        Text* text = label->GetComponent<Text>();
        ui::Localise(text, SceneTexts::TAP_TO_START, "Tap to start");
        text->SetFontSize(t.calloutSize);
        text->SetColor(t.text);
        RectOf(label)->SetFixed({0.5f, 0}, {0, 150}, {600, 60});
    }

    // Login dialog.
    GameObject* login = Card(canvas, "LoginDialog", SceneTexts::TITLE_LOGIN_DIALOG, "Sign in", 430);
    auto* loginForm = login->AddComponent<UIAuthentication>();
    loginForm->inputUsername = Field(login, "Username", SceneTexts::USERNAME, "Username");
    loginForm->inputPassword = Field(login, "Password", SceneTexts::PASSWORD, "Password");
    loginForm->inputPassword->SetContentType(ContentType::Password);
    GameObject* buttons = WidgetFactory::Object(login, "Buttons");
    WidgetFactory::Prefer(buttons, -1, 46);
    WidgetFactory::Row(buttons, 10, 0)->SetChildAlignment(TextAnchor::MiddleCenter);
    engine::Button* loginButton =
        WideButton(buttons, "Login", SceneTexts::LOGIN, "Login", ButtonStyle::Primary, 170);
    // The two widths and the gap fill the row exactly: 170 + 10 + 268 = 448, which is the card's
    // 500 less 26 of padding on each side. Widening one button means narrowing the other.
    engine::Button* registerOrLogin =
        WideButton(buttons, "RegisterOrLogin", SceneTexts::REGISTER_OR_LOGIN, "Register or login",
                   ButtonStyle::Secondary, 268);
    engine::Button* guest =
        WideButton(login, "Guest", SceneTexts::GUEST_LOGIN, "Play as guest", ButtonStyle::Primary);
    engine::Button* createAccount = WideButton(login, "CreateAccount", SceneTexts::CREATE_ACCOUNT,
                                               "Create account", ButtonStyle::Secondary);

    // Register dialog.
    GameObject* signUp =
        Card(canvas, "RegisterDialog", SceneTexts::TITLE_REGISTER_DIALOG, "Create an account", 420);
    auto* registerForm = signUp->AddComponent<UIAuthentication>();
    // The manager's Awake hides only the login dialog, so the register form needs its own flag to
    // start hidden.
    registerForm->hideOnCreate = true;
    registerForm->inputUsername = Field(signUp, "Username", SceneTexts::USERNAME, "Username");
    registerForm->inputPassword = Field(signUp, "Password", SceneTexts::PASSWORD, "Password");
    registerForm->inputPassword->SetContentType(ContentType::Password);
    // Only the register form gets a confirmation input. The login form's reference stays unset, so
    // code shared by both forms must allow for null.
    registerForm->inputPasswordConfirm =
        Field(signUp, "PasswordConfirm", SceneTexts::CONFIRM_PASSWORD, "Confirm password");
    registerForm->inputPasswordConfirm->SetContentType(ContentType::Password);
    registerForm->passwordsDifferKey = SceneTexts::PASSWORDS_DIFFER;
    GameObject* registerButtons = WidgetFactory::Object(signUp, "Buttons");
    WidgetFactory::Prefer(registerButtons, -1, 46);
    WidgetFactory::Row(registerButtons, 10, 0)->SetChildAlignment(TextAnchor::MiddleCenter);
    engine::Button* registerButton = WideButton(registerButtons, "Register", SceneTexts::REGISTER,
                                                "Register", ButtonStyle::Primary, 200);
    engine::Button* back =
        WideButton(registerButtons, "Back", SceneTexts::BACK, "Back", ButtonStyle::Secondary, 200);

    // The cards are switched on while the canvas is still off, and the canvas comes last. By then
    // both forms have their inputs, so they wake complete.
    login->SetActive(true);
    signUp->SetActive(true);
    canvas->SetActive(true);

    // Made after the dialogs and kept inactive until its three references are set, because its
    // Awake hides the login dialog and shows the start prompt through them. With the references
    // still empty those calls would silently do nothing, and the login dialog would be left open
    // over the prompt.
    GameObject* managerObject = world.CreateObject("LoginSceneManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<LoginSceneManager>();
    manager->loginDialog = loginForm;
    manager->registerDialog = registerForm;
    manager->clickStartObject = startObject;
    managerObject->SetActive(true);

    start->OnClick().Add(manager, "OnClickStart", [manager] {
        PlayTap();
        manager->OnClickStart();
    });
    loginButton->OnClick().Add(loginForm, "OnClickLogin",
                               [loginForm] { loginForm->OnClickLogin(); });
    registerOrLogin->OnClick().Add(loginForm, "OnClickRegisterOrLogin",
                                   [loginForm] { loginForm->OnClickRegisterOrLogin(); });
    guest->OnClick().Add(loginForm, "OnClickGuestLogin",
                         [loginForm] { loginForm->OnClickGuestLogin(); });
    // One dialog is hidden before the other is shown, as both cards sit at the same place on the
    // canvas.
    createAccount->OnClick().Add(manager, "ShowRegisterDialog", [manager] {
        manager->HideLoginDialog();
        manager->ShowRegisterDialog();
    });
    loginForm->eventLogin.Add(manager, "HideLoginDialog",
                              [manager] { manager->HideLoginDialog(); });
    registerButton->OnClick().Add(registerForm, "OnClickRegister",
                                  [registerForm] { registerForm->OnClickRegister(); });
    // A new account goes back to the login form with its user name filled in and no password
    // left over from an earlier try, and says the account is there.
    auto backToLogin = [manager, loginForm, registerForm] {
        // The name is copied from the register form to the login form, so the player has only the
        // password left to type.
        loginForm->SetUsername(registerForm->Username());
        loginForm->SetPassword("");
        registerForm->SetPassword("");
        if (registerForm->inputPasswordConfirm) registerForm->inputPasswordConfirm->SetText("");
        manager->HideRegisterDialog();
        manager->ShowLoginDialog();
        // The message is extra: without a game instance the dialogs have still been swapped and
        // the player can log in.
        if (auto* instance = app::GameInstance::Singleton())
            instance->ShowMessageDialog(
                app::LanguageManager::GetText(app::GameText::TITLE_INFO_DIALOG),
                app::LanguageManager::GetText(SceneTexts::ACCOUNT_CREATED));
    };
    registerForm->eventRegister.Add(manager, "BackToLogin", backToLogin);
    // Going back by hand only swaps the dialogs. Unlike backToLogin it copies no name, clears no
    // password and shows no message, so what was typed in either form is left alone.
    back->OnClick().Add(manager, "BackToLogin", [manager] {
        manager->HideRegisterDialog();
        manager->ShowLoginDialog();
    });
}

}  // namespace vantorra::scenes
