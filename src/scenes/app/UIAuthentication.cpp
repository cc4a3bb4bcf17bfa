// Account form calls.
#include "scenes/app/UIAuthentication.h"

#include "app/GameInstance.h"
#include "engine/Device.h"
#include "engine/Log.h"

namespace vantorra::scenes {

namespace {
// Turns the account form's button clicks into game service calls. Each click handler fetches the
// service anew through this helper, which logs the skipped operation and returns null when none is
// set, so that click ends there. The answers arrive in callbacks: a login or an error is passed to
// the game instance first and then raised as the form's own event.
service::BaseGameService* Service(const char* operation) {
    auto* service = app::GameInstance::GameService();
    if (service == nullptr) {
        engine::Log::Error(std::string("`Game Service` has not been set; ") + operation +
                           " is skipped");
    }
    return service;
}
}  // namespace

std::string UIAuthentication::Username() const {
    return inputUsername ? inputUsername->GetText() : std::string();
}
void UIAuthentication::SetUsername(const std::string& value) {
    if (inputUsername) inputUsername->SetText(value);
}
std::string UIAuthentication::Password() const {
    return inputPassword ? inputPassword->GetText() : std::string();
}
void UIAuthentication::SetPassword(const std::string& value) {
    if (inputPassword) inputPassword->SetText(value);
}

// The instance takes the result before eventLogin is raised, so listeners run after the hand-over;
// without an instance the event is still raised.
void UIAuthentication::OnLoginSuccess(const std::shared_ptr<service::PlayerResult>& result) {
    if (auto* instance = app::GameInstance::Singleton()) instance->OnGameServiceLogin(result);
    eventLogin.Invoke();
}

void UIAuthentication::OnError(const std::string& error) {
    if (auto* instance = app::GameInstance::Singleton()) instance->OnGameServiceError(error);
    eventError.Invoke();
}

void UIAuthentication::OnClickLogin() {
    if (auto* service = Service("Login")) {
        service->Login(
            Username(), Password(), [this](auto result) { OnLoginSuccess(result); },
            [this](const std::string& error) { OnError(error); });
    }
}

void UIAuthentication::OnClickRegister() {
    // Checked before the service is looked up, so a mismatch sends no request. A form without the
    // confirm field skips the test.
    if (inputPasswordConfirm && inputPasswordConfirm->GetText() != Password()) {
        OnError(passwordsDifferKey);
        return;
    }
    if (auto* service = Service("Register")) {
        service->Register(
            Username(), Password(), [this](auto) { eventRegister.Invoke(); },
            [this](const std::string& error) { OnError(error); });
    }
}

void UIAuthentication::OnClickRegisterOrLogin() {
    if (auto* service = Service("RegisterOrLogin")) {
        service->RegisterOrLogin(
            Username(), Password(), [this](auto result) { OnLoginSuccess(result); },
            [this](const std::string& error) { OnError(error); });
    }
}

void UIAuthentication::OnClickGuestLogin() {
    if (auto* service = Service("GuestLogin")) {
        // The device's identifier takes the place of a name and password, so the two fields are
        // not read here.
        service->GuestLogin(
            engine::Device::UniqueIdentifier(), [this](auto result) { OnLoginSuccess(result); },
            [this](const std::string& error) { OnError(error); });
    }
}

}  // namespace vantorra::scenes
