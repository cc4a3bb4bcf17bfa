// UIToast: a short line that says a finished action took effect ("Sold 3 items for 240 gold"),
// shown over everything for a moment and then gone by itself; it never takes a tap.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/widgets/Text.h"

namespace vantorra::ui {

class UIToast : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // How long a message stays, in unscaled seconds (a battle's speed-up does not shorten it).
    float duration = 2.5f;

    // Replaces any message on screen and starts its time again.
    void ShowText(const std::string& message);
    std::string Shown() const;

protected:
    void Update() override;

private:
    float remaining_ = 0;
};

}  // namespace vantorra::ui
