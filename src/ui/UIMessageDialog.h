// UIMessageDialog: a modal message with up to three answers. Each answer button runs its action
// (when set) and then hides the dialog. The game instance queues messages as UIMessageDialog::Data.
#pragma once

#include <functional>
#include <string>

#include "engine/widgets/Text.h"
#include "ui/UIBase.h"

namespace vantorra::ui {

class UIMessageDialog : public UIBase {
public:
    using Action = std::function<void()>;

    struct Data {
        std::string title;
        std::string content;
        Action actionYes;
        Action actionNo;
        Action actionCancel;
    };

    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> titleContent;
    Action actionYes;
    Action actionNo;
    Action actionCancel;
    // The No and Cancel buttons, shown only while their answer has an action (a plain message
    // has OK alone; a question has OK and No).
    engine::Ref<engine::GameObject> noObject;
    engine::Ref<engine::GameObject> cancelObject;

    void Show() override;

    // A missing widget reads as "" and ignores writes.
    std::string Title() const;
    void SetTitle(const std::string& title);
    std::string Content() const;
    void SetContent(const std::string& content);

    // Bound to the dialog's buttons.
    void OnClickYes();
    void OnClickNo();
    void OnClickCancel();

protected:
    void Awake() override;

private:
    void Answer(const Action& action);
};

}  // namespace vantorra::ui
