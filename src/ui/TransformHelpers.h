// TransformHelpers: small operations over the scene tree that screens and formations share.
#pragma once

#include "engine/GameObject.h"

namespace vantorra::ui {

struct TransformHelpers {
    // Destroys every child of the node (at the end of the frame), from the last to the first.
    static void RemoveAllChildren(engine::GameObject* node);
    // Switches every T in the node's subtree (active objects, the node included) on or off.
    template <class T>
    static void EnableComponentsInChildren(engine::GameObject* node, bool enabled) {
        if (node == nullptr) return;
        for (T* component : node->GetComponentsInChildren<T>()) component->SetEnabled(enabled);
    }
};

}  // namespace vantorra::ui
