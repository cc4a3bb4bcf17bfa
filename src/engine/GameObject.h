// GameObject: a node of the scene tree with a name, an active flag, a transform and components.
// Objects are made by World::CreateObject or by instantiating a Prefab; the tree owns them and
// everyone else keeps a Ref<GameObject>.
#pragma once

#include <cstdint>

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace vantorra::engine {

class World;

class GameObject : public Object {
public:
    World& GetWorld() const { return *world_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Root/Child/Grandchild".
    std::string Path() const;

    // --- hierarchy ---
    GameObject* Parent() const { return parent_; }
    // With worldPositionStays the object keeps its world position, rotation and (approximately)
    // scale; otherwise its local values are kept. nullptr makes it a root of the scene.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t index) const;
    std::vector<GameObject*> Children() const;
    // The children, counting those destroyed at the end of this frame; costs nothing, where
    // Children() copies.
    std::size_t ChildSlotCount() const { return children_.size(); }
    // A descendant by relative path ("Panel/Ok"); nullptr when there is none.
    GameObject* Find(std::string_view path) const;
    GameObject* Root();
    bool IsChildOf(const GameObject* ancestor) const;

    // --- active state ---
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- transform ---
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) {
        localPosition_ = position;
        MarkPoseChanged();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) {
        localRotation_ = rotation;
        MarkPoseChanged();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) {
        localScale_ = scale;
        MarkPoseChanged();
    }

    Vector3 Position() const {
        return poseChanged_ ? WorkOutWorldPose().position : worldPose_.position;
    }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const {
        return poseChanged_ ? WorkOutWorldPose().rotation : worldPose_.rotation;
    }
    void SetRotation(Quaternion rotation);
    Vector3 LossyScale() const {
        return poseChanged_ ? WorkOutWorldPose().scale : worldPose_.scale;
    }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // Turns the object so that its forward points at the world point.
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;

    // Position, rotation and scale in the world, worked out in one walk up the parents and kept
    // until this object or one of its parents moves (the physics reads every collider's pose each
    // step, most of them unchanged since the last).
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
    };
    // The kept pose is answered inline: most asks (the physics, every mover) find it clean.
    const Pose& WorldPose() const { return poseChanged_ ? WorkOutWorldPose() : worldPose_; }
    // Changes whenever the world pose may have changed (this object or a parent moved), so a
    // value worked out from a clean pose can be kept until it differs.
    uint64_t PoseVersion() const { return poseVersion_; }

    // Drawing order among siblings: later siblings draw on top.
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->frameHooks_ = Component::FrameHooksOf<T>();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive objects are skipped unless
    // asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* found = GetComponent<T>()) return found;
        for (const auto& child : children_) {
            if (child->IsDestroyed()) continue;
            if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object != nullptr; object = object->parent_) {
            if (auto* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    // Changes whenever a component is added or removed, so a list worked out from Components()
    // can be kept until it differs.
    uint64_t ComponentsVersion() const { return componentsVersion_; }

    // --- messages ---
    // Calls every handler of that name on this object's components; nobody listening is fine.
    void SendMessage(std::string_view message, const std::any& argument = {});
    // The same for this object and every active descendant.
    void BroadcastMessage(std::string_view message, const std::any& argument = {});

    GameObject(World& world, std::string name);

private:
    friend class World;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* component : GetComponents<T>()) found.push_back(component);
        for (const auto& child : children_) {
            if (!child->IsDestroyed()) child->CollectInChildren<T>(found, includeInactive);
        }
    }
    void Attach(std::shared_ptr<Component> component);
    void RefreshActiveInHierarchy();
    std::vector<std::shared_ptr<GameObject>>& SiblingList();

    World* world_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool keptAcrossLoads_ = false;
    bool pendingDestroy_ = false;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    // The world pose as last worked out; stale while poseChanged_. A stale object's descendants
    // are all stale too (a pose is only worked out after its parents'), so marking stops at one.
    mutable Pose worldPose_;
    mutable bool poseChanged_ = true;
    uint64_t poseVersion_ = 1;
    uint64_t componentsVersion_ = 1;
    void MarkPoseChanged();
    // Works the stale pose out from the parent's (and theirs, as far up as they are stale).
    const Pose& WorkOutWorldPose() const;
};

}  // namespace vantorra::engine
