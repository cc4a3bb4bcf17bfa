// Labels that follow the language table: filled on their first frame even when no language was
// ever applied, refilled after a language change, and a missing key shows the default text.
#include <gtest/gtest.h>

#include "localisation/LanguageManager.h"
#include "ui/UILanguageText.h"
#include "engine/World.h"
#include "engine/widgets/Text.h"

namespace vantorra::app {
namespace {

using ui::UILanguageText;

class LanguageTextTest : public ::testing::Test {
protected:
    engine::Text* Label(const std::string& key, const std::string& defaultText) {
        engine::GameObject* object = world_.CreateObject("Label");
        auto* text = object->AddComponent<engine::Text>();
        text->SetText("stale");
        auto* language = object->AddComponent<UILanguageText>();
        language->dataKey = key;
        language->defaultText = defaultText;
        return text;
    }
    engine::World world_;
};

TEST_F(LanguageTextTest, ALabelIsFilledOnItsFirstFrameAndAfterEachLanguageChange) {
    LanguageManager manager;
    manager.defaultLanguageKey = "NONE";  // no authored language: the current key stays empty
    manager.languageList.push_back(Language{"FRA", {{"TEXT_TITLE_LEVEL", "Niveau"}}});
    manager.Start();
    ASSERT_EQ(LanguageManager::CurrentLanguageKey(), "");
    engine::Text* level = Label("TEXT_TITLE_LEVEL", "Lvl");
    engine::Text* missing = Label("TEXT_NOT_IN_ANY_TABLE", "Fallback");
    world_.Tick(0.016f);
    EXPECT_EQ(level->GetText(), "Level");
    EXPECT_EQ(missing->GetText(), "Fallback");

    manager.ChangeLanguage("FRA");
    world_.Tick(0.016f);
    EXPECT_EQ(level->GetText(), "Niveau");
    EXPECT_EQ(missing->GetText(), "Fallback");
}

}  // namespace
}  // namespace vantorra::app
