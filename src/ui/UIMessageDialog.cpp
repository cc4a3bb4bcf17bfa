// Message dialog answers.
#include "ui/UIMessageDialog.h"

#include "engine/Log.h"

namespace vantorra::ui {

void UIMessageDialog::Awake() {
    UIBase::Awake();
    if (!textTitle)
        engine::Log::Warning("`Text Title` for " + Owner()->Name() + " has not been set");
    if (!titleContent) {
        engine::Log::Warning("`Text Content` for " + Owner()->Name() + " has not been set");
    }
}

void UIMessageDialog::Show() {
    if (engine::GameObject* no = noObject.Get()) no->SetActive(static_cast<bool>(actionNo));
    if (engine::GameObject* cancel = cancelObject.Get())
        cancel->SetActive(static_cast<bool>(actionCancel));
    UIBase::Show();
}

std::string UIMessageDialog::Title() const {
    return textTitle ? textTitle->GetText() : std::string();
}
void UIMessageDialog::SetTitle(const std::string& title) {
    if (textTitle) textTitle->SetText(title);
}
std::string UIMessageDialog::Content() const {
    return titleContent ? titleContent->GetText() : std::string();
}
void UIMessageDialog::SetContent(const std::string& content) {
    if (titleContent) titleContent->SetText(content);
}

void UIMessageDialog::Answer(const Action& action) {
    // Run a copy: an action that shows the next message replaces the dialog's actions, and the
    // function running must not be destroyed under it.
    if (action) {
        const Action run = action;
        run();
    }
    Hide();
}

void UIMessageDialog::OnClickYes() {
    Answer(actionYes);
}
void UIMessageDialog::OnClickNo() {
    Answer(actionNo);
}
void UIMessageDialog::OnClickCancel() {
    Answer(actionCancel);
}

}  // namespace vantorra::ui
