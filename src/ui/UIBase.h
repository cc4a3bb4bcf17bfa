// UIBase: a panel that shows and hides its root object. Created panels show themselves, or hide
// when hideOnCreate is set — unless code showed or hid them before they were first active, in
// which case that choice stands. An extension on the same object may take over showing and hiding.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/BaseUIExtension.h"

namespace vantorra::ui {

class UIBase : public engine::Component {
public:
    // The object activated and deactivated; the panel's own object when unset.
    engine::Ref<engine::GameObject> root;
    bool hideOnCreate = false;
    engine::Event<> eventShow;
    engine::Event<> eventHide;
    bool isPrepared = false;
    engine::Ref<BaseUIExtension> uiExtension;

    virtual void Show();
    virtual void Hide();
    virtual bool IsVisible();
    void ValidateRoot();
    // Switches every active drawable widget of the subtree (this object included) on or off.
    void SetEnableGraphics(bool isEnable);
    // Gives every active drawable widget of the subtree this alpha, keeping its colour.
    void SetGraphicsAlpha(float alpha);

protected:
    // The creation hook.
    void Awake() override;

private:
    // The owner's component list the extension was last looked up in (0: not yet): every show,
    // hide and visibility test asks, thousands of times when a list opens.
    uint64_t extensionLookedUp_ = 0;
};

}  // namespace vantorra::ui
