// UIStarChest: a chapter's star chest: the stars the chapter holds of those it needs, what it
// pays, and the button that opens it once they are there (once only).
#pragma once

#include <string>

#include "data/StarGoal.h"
#include "engine/Object.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"

namespace vantorra::screens {

class UIStarChest : public engine::Component {
public:
    engine::Ref<engine::Text> textStars;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Button> buttonOpen;
    engine::Ref<engine::Text> textOpened;
    std::string chestId;

    // The current player's stars in that chapter, from the cleared stages they hold.
    static int ChapterStars(const std::string& chapter);
    // The chest of that id in the game database, or nullptr.
    static const data::StarChest* Chest(const std::string& chestId);

    void Draw();
    void OnClickOpen();

protected:
    void Update() override { Draw(); }
};

}  // namespace vantorra::screens
