// Login scene flow.
#include "scenes/app/LoginSceneManager.h"

#include "app/GameInstance.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace vantorra::scenes {

namespace {
// Runs the login scene from the start prompt to the dialogs, with one live manager reachable
// through Singleton. Awake claims the shared reference and puts the scene in its first state,
// prompt shown and login dialog hidden. A tap then asks the service about the stored login and
// ends at the game instance or at the login dialog. The show and hide methods do nothing when
// their reference is empty.
engine::Ref<LoginSceneManager>& SingletonRef() {
    static engine::Ref<LoginSceneManager> singleton;
    return singleton;
}
}  // namespace

LoginSceneManager* LoginSceneManager::Singleton() {
    return SingletonRef().Get();
}

void LoginSceneManager::Awake() {
    // A second manager destroys its own object and returns before touching the shared reference or
    // the dialogs, so the first one stays in charge.
    if (Singleton() != nullptr && Singleton() != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    SingletonRef() = this;
    HideLoginDialog();
    ShowClickStart();
}

void LoginSceneManager::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the reference to the manager still in
    // use.
    if (Singleton() == this) SingletonRef() = nullptr;
}

void LoginSceneManager::OnClickStart() {
    auto* service = app::GameInstance::GameService();
    if (service == nullptr) {
        engine::Log::Error("`Game Service` has not been set; the stored login is not checked");
        ShowLoginDialog();
    } else {
        service->ValidateLoginToken(
            true,
            [](std::shared_ptr<service::PlayerResult> result) {
                if (auto* instance = app::GameInstance::Singleton()) {
                    instance->OnGameServiceLogin(result);
                }
            },
            [this](const std::string&) { ShowLoginDialog(); });
    }
    HideClickStart();
}

void LoginSceneManager::ShowLoginDialog() {
    if (auto* dialog = loginDialog.Get()) dialog->Show();
}
void LoginSceneManager::HideLoginDialog() {
    if (auto* dialog = loginDialog.Get()) dialog->Hide();
}
void LoginSceneManager::ShowRegisterDialog() {
    if (auto* dialog = registerDialog.Get()) dialog->Show();
}
void LoginSceneManager::HideRegisterDialog() {
    if (auto* dialog = registerDialog.Get()) dialog->Hide();
}
void LoginSceneManager::ShowClickStart() {
    if (auto* prompt = clickStartObject.Get()) prompt->SetActive(true);
}
void LoginSceneManager::HideClickStart() {
    if (auto* prompt = clickStartObject.Get()) prompt->SetActive(false);
}

}  // namespace vantorra::scenes
