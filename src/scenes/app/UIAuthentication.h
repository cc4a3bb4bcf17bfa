// UIAuthentication: the account form. It logs in, registers, registers-or-logs-in or plays as a
// guest through the game service; a login hands the player to the game instance, a plain
// registration only reports itself (the new account is not logged in).
#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/widgets/InputField.h"
#include "service/GameServiceResult.h"
#include "ui/UIBase.h"

namespace vantorra::scenes {

class UIAuthentication : public ui::UIBase {
public:
    engine::Ref<engine::InputField> inputUsername;
    engine::Ref<engine::InputField> inputPassword;
    // The password again (a register form): a mismatch stops the registration with the text of
    // `passwordsDifferKey`.
    engine::Ref<engine::InputField> inputPasswordConfirm;
    std::string passwordsDifferKey;
    engine::Event<> eventLogin;
    engine::Event<> eventRegister;
    engine::Event<> eventError;

    // The fields' texts exactly as typed; "" with a field missing (writes are then ignored).
    std::string Username() const;
    void SetUsername(const std::string& value);
    std::string Password() const;
    void SetPassword(const std::string& value);

    void OnClickLogin();
    void OnClickRegister();
    void OnClickRegisterOrLogin();
    void OnClickGuestLogin();

private:
    void OnLoginSuccess(const std::shared_ptr<service::PlayerResult>& result);
    void OnError(const std::string& error);
};

}  // namespace vantorra::scenes
