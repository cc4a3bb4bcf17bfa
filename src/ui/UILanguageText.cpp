// Language-following labels.
#include "ui/UILanguageText.h"

#include "localisation/LanguageManager.h"
#include "engine/GameObject.h"

namespace vantorra::ui {

void UILanguageText::Awake() {
    text_ = Owner()->GetComponent<engine::Text>();
}

// Without any authored language the current key stays empty, which equals a fresh label's key;
// the first fill does not wait for a key change, or such a label would never be filled.
void UILanguageText::Update() {
    if (filled_ && languageKey == app::LanguageManager::CurrentLanguageKey()) return;
    Refresh();
}

void UILanguageText::Refresh() {
    if (!text_) text_ = Owner()->GetComponent<engine::Text>();
    const app::TextTable& texts = app::LanguageManager::Texts();
    const auto found = texts.find(dataKey);
    if (text_) text_->SetText(found != texts.end() ? found->second : defaultText);
    languageKey = app::LanguageManager::CurrentLanguageKey();
    filled_ = true;
}

UILanguageText* Localise(engine::Text* label, std::string dataKey, std::string defaultText) {
    auto* language = label->Owner()->AddComponent<UILanguageText>();
    language->dataKey = std::move(dataKey);
    language->defaultText = std::move(defaultText);
    language->Refresh();
    return language;
}

}  // namespace vantorra::ui
