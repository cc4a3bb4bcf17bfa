// Scene tree helpers.
#include "ui/TransformHelpers.h"

#include "engine/World.h"

namespace vantorra::ui {

void TransformHelpers::RemoveAllChildren(engine::GameObject* node) {
    if (node == nullptr) return;
    // Plain auto makes this a copy, so the loop does not walk the node's own list while destroying
    // its children.
    const auto children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) node->GetWorld().Destroy(*it);
}

}  // namespace vantorra::ui
