// Templates (prefabs): a named factory that builds a fresh object tree. Instantiating one builds
// the whole tree first and only then activates it, so every component's Awake can already find
// its siblings and children.
#pragma once

#include <functional>
#include <string>

#include "engine/World.h"

namespace vantorra::engine {

struct Prefab {
    std::string name;
    // Fills the freshly made root (add components, children, set fields).
    std::function<void(GameObject& root)> build;
    // The root stays inactive after instantiation (to be activated by whoever uses it).
    bool startsInactive = false;

    explicit operator bool() const { return static_cast<bool>(build); }

    GameObject* Instantiate(GameObject* parent = nullptr) const {
        return Instantiate(parent, Vector3::Zero());
    }
    GameObject* Instantiate(GameObject* parent, Vector3 localPosition,
                            Quaternion localRotation = {}) const {
        World& world = parent != nullptr ? parent->GetWorld() : World::Current();
        GameObject* root = world.CreateObject(name, parent);
        root->SetActive(false);
        root->SetLocalPosition(localPosition);
        root->SetLocalRotation(localRotation);
        if (build) build(*root);
        if (!startsInactive) root->SetActive(true);
        return root;
    }
};

}  // namespace vantorra::engine
