// LoginSceneManager: the login scene's flow. Tapping the start prompt checks the stored login
// (and renews its token); a valid one goes straight on to the game instance, anything else shows
// the login dialog without an error message, since "no stored login" is the usual first start.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "ui/UIBase.h"

namespace vantorra::scenes {

class LoginSceneManager : public engine::Component {
public:
    static LoginSceneManager* Singleton();

    engine::Ref<ui::UIBase> loginDialog;
    engine::Ref<ui::UIBase> registerDialog;
    engine::Ref<engine::GameObject> clickStartObject;

    void OnClickStart();
    void ShowLoginDialog();
    void HideLoginDialog();
    void ShowRegisterDialog();
    void HideRegisterDialog();
    void ShowClickStart();
    void HideClickStart();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vantorra::scenes
