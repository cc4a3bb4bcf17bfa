// The pieces every scene of the game is laid out from: localised labels and buttons (which play
// the tap sound), the dialogs the game instance drives and the loading overlay.
// Dialog paths under their canvas: MessageDialog/Card/{Title,Content,Buttons/{Yes,No,Cancel}},
// InputDialog/Card/{Title,Content,Input,Buttons/{Ok,Cancel}}, RewardItemsDialog/Card/{Title,
// Items (item cards),Buttons/Ok}, Loading/Spinner/Label.
#pragma once

#include "ui/UIToast.h"

#include <string>

#include "app/UIRewardItemsDialog.h"
#include "screens/UIRewardItems.h"
#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "ui/UIInputDialog.h"
#include "ui/WidgetFactory.h"

namespace vantorra::scenes {

// A label whose text follows the language table (key, then the text shown without one).
engine::Text* TextLabel(engine::GameObject* parent, const std::string& name, const char* key,
                        const char* defaultText, float size, engine::Color color,
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);
engine::Button* TextButton(engine::GameObject* parent, const std::string& name, const char* key,
                           const char* defaultText,
                           ui::ButtonStyle style = ui::ButtonStyle::Primary);

ui::UIMessageDialog* BuildGameMessageDialog(engine::GameObject* parent);
ui::UIInputDialog* BuildGameInputDialog(engine::GameObject* parent);
app::UIRewardItemsDialog* BuildRewardItemsDialog(engine::GameObject* parent);
// The item cards of the reward dialog (nullptr for a dialog built otherwise).
screens::UIRewardItems* RewardItemCards(app::UIRewardItemsDialog* dialog);
engine::GameObject* BuildLoadingOverlay(engine::GameObject* parent);
// The toast: a pill near the bottom of the screen (Toast/Text), hidden until a message comes.
ui::UIToast* BuildToast(engine::GameObject* parent);

}  // namespace vantorra::scenes
