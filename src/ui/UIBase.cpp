// Panel show and hide.
#include "ui/UIBase.h"

#include "engine/widgets/Graphic.h"

namespace vantorra::ui {

using engine::Graphic;

void UIBase::Awake() {
    if (isPrepared) return;
    isPrepared = true;
    ValidateRoot();
    if (hideOnCreate) {
        Hide();
    } else {
        Show();
    }
}

void UIBase::ValidateRoot() {
    // A component added or removed changes the version, so the lookup is redone exactly then.
    const uint64_t version = Owner()->ComponentsVersion() + 1;
    // The version carries a + 1 so that it cannot equal the initial 0: an owner still at version 0
    // gives 1, and the first call does the lookup.
    if (version != extensionLookedUp_) {
        uiExtension = Owner()->GetComponent<BaseUIExtension>();
        extensionLookedUp_ = version;
    }
    if (BaseUIExtension* extension = uiExtension.Get()) extension->ui = this;
    if (!root) root = Owner();
}

void UIBase::Show() {
    // Marks the choice as made before anything is activated. If SetActive(true) below wakes this
    // panel for the first time, Awake() returns at once instead of applying hideOnCreate and
    // undoing this call.
    isPrepared = true;
    ValidateRoot();
    if (BaseUIExtension* extension = uiExtension.Get()) {
        extension->Show();
    } else if (engine::GameObject* r = root.Get()) {
        r->SetActive(true);
    }
    // Raised after the switch, and also when the panel was already showing, so handlers must
    // tolerate repeats.
    eventShow.Invoke();
}

void UIBase::Hide() {
    isPrepared = true;
    ValidateRoot();
    if (BaseUIExtension* extension = uiExtension.Get()) {
        extension->Hide();
    } else if (engine::GameObject* r = root.Get()) {
        r->SetActive(false);
    }
    eventHide.Invoke();
}

bool UIBase::IsVisible() {
    ValidateRoot();
    // The extension's answer replaces the root's state. With UIAnimatorExtension it changes as
    // soon as Show() or Hide() is called, while the animator is told in its next Update().
    if (BaseUIExtension* extension = uiExtension.Get()) return extension->IsVisible();
    const engine::GameObject* r = root.Get();
    return r != nullptr && r->ActiveSelf();
}

void UIBase::SetEnableGraphics(bool isEnable) {
    for (Graphic* graphic : Owner()->GetComponentsInChildren<Graphic>()) {
        graphic->SetEnabled(isEnable);
    }
}

void UIBase::SetGraphicsAlpha(float alpha) {
    for (Graphic* graphic : Owner()->GetComponentsInChildren<Graphic>()) {
        engine::Color c = graphic->GetColor();
        c.a = alpha;
        graphic->SetColor(c);
    }
}

}  // namespace vantorra::ui
