// UILanguageText: keeps a label's text in step with the language table. It fills the label on its
// first frame and again after every language change; a key the table lacks shows defaultText.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/widgets/Text.h"

namespace vantorra::ui {

class UILanguageText : public engine::Component {
public:
    std::string dataKey;
    std::string defaultText;
    // The language last applied to this label.
    std::string languageKey;

    // Fills the label now (builders call it so a label never shows a stale text).
    void Refresh();

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Text> text_;
    bool filled_ = false;
};

// Adds the component to a label and fills it at once.
UILanguageText* Localise(engine::Text* label, std::string dataKey, std::string defaultText);

}  // namespace vantorra::ui
