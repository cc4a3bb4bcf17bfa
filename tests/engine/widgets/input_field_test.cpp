// Input fields: validation by content type, character limits, password display, focus and keys.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"

namespace vantorra::engine::testing {
namespace {

// Sets up one input field with a text and a placeholder and checks how text set by code or typed
// is filtered, shown and edited. Click gives the field focus, and Type and Key run a frame so the
// queued event reaches it; without focus typed text is dropped. The text component shows the
// display form, which differs from GetText for passwords. Limits and caret positions count
// characters, and the accented letters, two bytes in UTF-8, bring out a place that counts bytes
// instead.
class InputFieldTest : public WidgetFixture {
protected:
    InputFieldTest() {
        GameObject* o = Box("field", nullptr, {0, 0, 300, 50});
        field = o->AddComponent<InputField>();
        GameObject* textObject = world.CreateObject("Text", o);
        RectOf(textObject)->Stretch();
        text = textObject->AddComponent<Text>();
        text->SetRaycastTarget(false);
        placeholder = world.CreateObject("Placeholder", o);
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
    }
    InputField* field = nullptr;
    Text* text = nullptr;
    GameObject* placeholder = nullptr;
};

TEST_F(InputFieldTest, ContentTypesFilterTypedText) {
    struct Case {
        ContentType type;
        std::string typed;
        std::string expected;
    };
    // Some rules depend on what is already there: a minus is taken only in first place, a decimal
    // point once, an email keeps one @ and no two dots in a row, and a name gets one space at a
    // time, one apostrophe and a capital at the start of a word.
    const std::vector<Case> cases = {
        {ContentType::Standard, "Hello, world!", "Hello, world!"},
        {ContentType::IntegerNumber, "-12-3.4a5", "-12345"},
        {ContentType::DecimalNumber, "3.1.4-", "3.14"},
        {ContentType::Alphanumeric, "ab c_1!2", "abc12"},
        {ContentType::Name, "jOHN  o'neil's", "John O'neils"},
        {ContentType::EmailAddress, "a..b@@c.d e", "a.b@c.de"},
        {ContentType::Pin, "12ab34", "1234"},
        {ContentType::Standard, "tab\there\x01", "tabhere"},  // control characters never get in
    };
    for (const auto& c : cases) {
        // Emptied first so that no text of the previous case is left when the type changes.
        field->SetText("");
        field->SetContentType(c.type);
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.expected) << "typed \"" << c.typed << "\"";
    }
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->SetCharacterLimit(4);
    field->SetText("héllo wörld");
    EXPECT_EQ(field->GetText(), "héll");
    field->SetCharacterLimit(2);  // lowering the limit cuts what is there
    EXPECT_EQ(field->GetText(), "hé");
    field->SetCharacterLimit(0);
    field->SetText("no limit at all");
    EXPECT_EQ(field->GetText(), "no limit at all");
}

TEST_F(InputFieldTest, PasswordShowsStarsAndPlaceholderFollowsEmptiness) {
    EXPECT_TRUE(placeholder->ActiveSelf());
    field->SetContentType(ContentType::Password);
    field->SetText("sécret");
    EXPECT_EQ(field->GetText(), "sécret");
    // Six stars for six characters, although the é makes it seven bytes.
    EXPECT_EQ(text->GetText(), "******");
    EXPECT_FALSE(placeholder->ActiveSelf());
    // Changing this one setting by itself turns the preset into Custom and updates the shown text
    // at once.
    field->SetInputType(InputType::Standard);
    EXPECT_EQ(field->GetContentType(), ContentType::Custom);
    EXPECT_EQ(text->GetText(), "sécret");
}

TEST_F(InputFieldTest, TypingNeedsFocusAndEnterEndsASingleLineEdit) {
    std::vector<std::string> ended;
    field->OnEndEdit().Add(this, "end", [&](const std::string& t) { ended.push_back(t); });
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");

    Click({10, 10});
    EXPECT_TRUE(field->IsFocused());
    Type("abc");
    Key(KeyCode::Backspace);
    Type("\nd");  // a new line is not part of a single-line field
    EXPECT_EQ(field->GetText(), "abd");
    // With a single line, Enter ends the edit, and OnEndEdit carries the final text once.
    Key(KeyCode::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abd"}));

    field->SetLineType(LineType::MultiLineNewline);
    Click({10, 10});
    Key(KeyCode::Enter);
    Type("e");
    EXPECT_EQ(field->GetText(), "abd\ne");
    Click({900, 700});  // clicking elsewhere takes the focus away
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, TypingGoesInAtTheCaret) {
    field->SetText("héllo");
    EXPECT_EQ(field->CaretPosition(), 5u);
    Click({10, 10});
    Key(KeyCode::Home);
    Key(KeyCode::Right);
    Type("XY");
    EXPECT_EQ(field->GetText(), "hXYéllo");
    EXPECT_EQ(field->CaretPosition(), 3u);
    EXPECT_EQ(field->DisplayCaretOffset(), 3u);
    Key(KeyCode::Delete);  // the é, two bytes
    // Takes the Y, as the caret still stands behind it.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "hXllo");
    Key(KeyCode::End);
    Key(KeyCode::Right);  // already at the end
    EXPECT_EQ(field->CaretPosition(), 5u);

    // A full field keeps what it has: typing in the middle does not push the end out.
    field->SetCharacterLimit(6);
    // Five characters under a limit of 6 leave room for the 1; the 2 and 3 are refused.
    Key(KeyCode::Home);
    Type("123");
    EXPECT_EQ(field->GetText(), "1hXllo");
    // Positional rules look at where the character lands.
    field->SetCharacterLimit(0);
    field->SetContentType(ContentType::IntegerNumber);
    field->SetText("42");
    Key(KeyCode::End);
    Type("-");
    EXPECT_EQ(field->GetText(), "42");
    // The same minus that was refused after 42 is taken at the start.
    Key(KeyCode::Home);
    Type("-");
    EXPECT_EQ(field->GetText(), "-42");
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoText) {
    field->SetInteractable(false);
    // The click gives no way in, so the text typed next has nowhere to go.
    Click({10, 10});
    Type("x");
    EXPECT_EQ(field->GetText(), "");
}

}  // namespace
}  // namespace vantorra::engine::testing
