// Looks: state names and the portrait look-up.
#include "data/ModelLook.h"

namespace vantorra::data {

// Names the sprite states and decides whether a sprite set or portrait can be drawn, judging by
// resolved image paths alone without opening an image.
const char* SpriteStateName(SpriteState state) {
    switch (state) {
        case SpriteState::Idle:
            return "idle";
        case SpriteState::Move:
            return "move";
        case SpriteState::Attack:
            return "attack";
        case SpriteState::Cast:
            return "cast";
        case SpriteState::Hurt:
            return "hurt";
        case SpriteState::Dead:
            return "dead";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "idle";
}

bool SpriteSet::Drawable() const {
    for (const ImageRef& frame : State(SpriteState::Idle).frames) {
        if (frame.Resolved()) return true;
    }
    return false;
}

const ModelLook* LookTable::Model(const std::string& id) const {
    return models.Find(id);
}

const Portrait* LookTable::PortraitOf(const std::string& itemId, const std::string& modelId) const {
    // An item's own portrait whose image did not resolve is passed over, so the model's portrait
    // still gets its chance.
    if (const Portrait* own = portraits.Find(itemId); own != nullptr && own->Drawable()) return own;
    if (modelId.empty()) return nullptr;
    const ModelLook* model = models.Find(modelId);
    return model != nullptr && model->portrait.Drawable() ? &model->portrait : nullptr;
}

}  // namespace vantorra::data
