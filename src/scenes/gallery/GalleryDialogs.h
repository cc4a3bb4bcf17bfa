// The gallery's modal dialogs: a dimmed overlay with a centred card, hidden until asked for.
#pragma once

#include "engine/GameObject.h"
#include "ui/UIInputDialog.h"

namespace vantorra::scenes {

// "<parent>/MessageDialog": Card/Title, Card/Content, Card/Buttons/{Yes,No,Cancel}.
ui::UIMessageDialog* BuildMessageDialog(engine::GameObject* parent);
// "<parent>/InputDialog": Card/Title, Card/Content, Card/Input, Card/Buttons/{Ok,Cancel}.
ui::UIInputDialog* BuildInputDialog(engine::GameObject* parent);

}  // namespace vantorra::scenes
