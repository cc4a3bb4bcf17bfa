// Message and input dialogs: answers, missing widgets, defaults and clearing after an answer.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Log.h"
#include "ui/UIInputDialog.h"

namespace vantorra::ui::testing {
namespace {

// Drives input dialogs through Show, the setters and the click handlers, then reads back
// visibility and content. MakeInputDialog supplies a fully wired dialog; the missing-widget test
// instead adds the component to a bare object, so its text and input fields stay unset. An answer
// runs the action first, then clears the text and hides the dialog. Each test has its own world
// and dialog, so no answer or default carries over.
class DialogTest : public UiFixture {
protected:
    UIInputDialog* MakeInputDialog() {
        engine::GameObject* object = world.CreateObject("InputDialog", canvas);
        engine::RectOf(object);
        // The object is off while the dialog is wired, so its creation step runs at
        // SetActive(true) and already finds hideOnCreate and the widgets. On an active object that
        // step would run inside AddComponent, before any field is set.
        object->SetActive(false);
        auto* dialog = object->AddComponent<UIInputDialog>();
        dialog->hideOnCreate = true;
        dialog->textTitle = WidgetFactory::Label(object, "Title", "", 20, engine::Color::White());
        dialog->titleContent =
            WidgetFactory::Label(object, "Content", "", 20, engine::Color::White());
        engine::InputField* field = WidgetFactory::InputField(object, "Input", "");
        dialog->inputContent = field;
        dialog->inputPlaceHolderText = field->Placeholder()->GetComponent<engine::Text>();
        object->SetActive(true);
        return dialog;
    }
};

TEST_F(DialogTest, YesRunsTheActionWhileTheTextIsStillThereThenClearsIt) {
    UIInputDialog* dialog = MakeInputDialog();
    dialog->Show();
    dialog->SetInputContent("Aria");
    std::string seen;
    dialog->actionYes = [&] {
        seen = dialog->InputContent();
        EXPECT_TRUE(dialog->IsVisible());  // the action runs before the dialog hides
    };
    dialog->OnClickYes();
    EXPECT_EQ(seen, "Aria");
    EXPECT_EQ(dialog->InputContent(), "");
    EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(DialogTest, AButtonWithoutAnActionOnlyHides) {
    UIInputDialog* dialog = MakeInputDialog();
    for (auto answer : {&UIMessageDialog::OnClickYes, &UIMessageDialog::OnClickNo,
                        &UIMessageDialog::OnClickCancel}) {
        // The previous answer hid the dialog, so it is shown again in each round; otherwise the
        // check below would pass without the click doing anything.
        dialog->Show();
        (dialog->*answer)();
        EXPECT_FALSE(dialog->IsVisible());
    }
}

TEST_F(DialogTest, AnActionMayReplaceTheActionsWhileItRuns) {
    UIInputDialog* dialog = MakeInputDialog();
    dialog->Show();
    int second = 0;
    dialog->actionYes = [&, dialog] {
        // This assignment replaces the callable that is still running, so OnClickYes must not
        // depend on the stored one during the call. The new action refers to the test's own
        // counter, which outlives the outer lambda.
        dialog->actionYes = [&] { ++second; };  // as showing the next queued message does
    };
    dialog->OnClickYes();
    dialog->Show();
    dialog->OnClickYes();
    EXPECT_EQ(second, 1);
}

TEST_F(DialogTest, DefaultsComeBackBeforeEachShowing) {
    UIInputDialog* dialog = MakeInputDialog();
    dialog->defaultCharacterLimit = 8;
    dialog->defaultContentType = engine::ContentType::Pin;
    dialog->defaultPlaceHolder = "PIN";
    dialog->SetInputCharacterLimit(2);
    dialog->SetInputContentType(engine::ContentType::Standard);
    dialog->SetInputPlaceHolder("other");
    dialog->SetInputPropertiesToDefault();
    EXPECT_EQ(dialog->InputCharacterLimit(), 8);
    EXPECT_EQ(dialog->InputContentType(), engine::ContentType::Pin);
    // The test sets neither the input type nor the validation; the reset has to derive both from
    // the Pin content type.
    EXPECT_EQ(dialog->InputInputType(), engine::InputType::Password);
    EXPECT_EQ(dialog->InputCharacterValidation(), engine::CharacterValidation::Integer);
    EXPECT_EQ(dialog->InputPlaceHolder(), "PIN");
    // Validation comes before the limit: dropping the letter leaves 123456789, and the limit of 8
    // cuts that to 12345678. Cutting first would leave only seven digits.
    dialog->SetInputContent("12a3456789");
    EXPECT_EQ(dialog->InputContent(), "12345678");
}

TEST_F(DialogTest, MissingWidgetsAreReportedOnceAndIgnored) {
    // The capture has to exist before the component is added, because the warnings are logged
    // during AddComponent.
    engine::ScopedLogCapture log;
    engine::GameObject* object = WidgetFactory::Object(canvas, "Bare");
    auto* dialog = object->AddComponent<UIInputDialog>();
    EXPECT_EQ(log.Sink().Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"`Text Title` for Bare has not been set",
                                        "`Text Content` for Bare has not been set"}));
    dialog->SetTitle("t");
    dialog->SetInputContent("x");
    dialog->SetInputCharacterLimit(3);
    // Without widgets the setters store nothing, so the getters fall back to an empty string and
    // 0.
    EXPECT_EQ(dialog->Title(), "");
    EXPECT_EQ(dialog->InputContent(), "");
    EXPECT_EQ(dialog->InputCharacterLimit(), 0);
    dialog->OnClickYes();
    EXPECT_FALSE(dialog->IsVisible());
}

}  // namespace
}  // namespace vantorra::ui::testing
