// Scene tree nodes: hierarchy, activation, transform and messages.
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace vantorra::engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// Builds from the root down, so a root answers its bare name and a child "Root/Child".
std::string GameObject::Path() const {
    return parent_ != nullptr ? parent_->Path() + "/" + name_ : name_;
}

// Indexes the stored list, which can still hold destroyed children; Children leaves those out, so
// the two may disagree on positions.
GameObject* GameObject::Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> list;
    list.reserve(children_.size());
    for (const auto& child : children_) {
        if (!child->IsDestroyed()) list.push_back(child.get());
    }
    return list;
}

// Walks down one name at a time from this object. An empty path answers the object itself, and
// inactive children are found too.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty parts, so "/a//b/" finds the same object as "a/b".
        if (segment.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (!child->IsDestroyed() && child->name_ == segment) {
                next = child.get();
                // The first live match is final, with no way back: if two children are named "a"
                // and only the second holds "b", then "a/b" finds nothing.
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

GameObject* GameObject::Root() {
    GameObject* object = this;
    while (object->parent_ != nullptr) object = object->parent_;
    return object;
}

// An object counts as a child of itself, which SetParent relies on to refuse an object as its own
// parent.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (object == ancestor) return true;
    }
    return false;
}

// The list that owns this object. It follows parent_, so SetParent calls it once before changing
// parent_ for the old list and once after for the new one.
std::vector<std::shared_ptr<GameObject>>& GameObject::SiblingList() {
    return parent_ != nullptr ? parent_->children_ : world_->roots_;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || IsDestroyed()) return;
    // Parenting under itself or a descendant would close a loop, and the upward walks in Root and
    // Path would not end.
    if (parent != nullptr && (parent->IsChildOf(this) || &parent->GetWorld() != world_)) {
        Log::Error("Cannot parent \"" + Path() + "\" under \"" + parent->Path() +
                   "\": the new parent is the object itself, one of its descendants, or in "
                   "another world");
        return;
    }
    // The world pose must be read while the old parent still applies, for use after the move.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();

    auto& oldList = SiblingList();
    const auto found = std::find_if(oldList.begin(), oldList.end(),
                                    [this](const auto& sibling) { return sibling.get() == this; });
    // The lists hold the owning pointers; without this copy the erase could destroy the object in
    // the middle of the call.
    std::shared_ptr<GameObject> self = *found;
    oldList.erase(found);
    parent_ = parent;
    SiblingList().push_back(std::move(self));
    world_->NoteHierarchyChange();

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // World scale is the parent's times the local one, so a world scale of 6 under a parent of
        // 2 needs a local 3. A parent scale of 0 cannot be undone, and the world value is then
        // kept as the local one.
        const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                       divide(scale.z, parentScale.z)});
    }
    // Needed even when the local values stay as they were, since the new parent alone changes the
    // world pose of the whole subtree.
    MarkPoseChanged();
    RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The object's own flag and the effective state are separate: under an inactive parent this
    // only records the wish, which takes effect when the parent becomes active.
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    const bool shouldBeActive = activeSelf_ && parentActive && !pendingDestroy_ && !IsDestroyed();
    // Without a change here the children need no visit, as their state depends on this one and on
    // their own flags.
    if (shouldBeActive == activeInHierarchy_) return;
    // Set before the hooks run, so that they see the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = shouldBeActive;
    // Hooks may add or remove components and children while this runs, so walk by index over
    // what exists now and skip anything that went away.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Copying the pointer keeps the component alive even if its own hook removes it from the
        // list.
        const auto component = components_[i];
        if (component->IsDestroyed()) continue;
        if (shouldBeActive) {
            if (!activeInHierarchy_) return;  // an Awake or OnEnable deactivated us again
            world_->ActivateComponent(*component);
        } else {
            world_->DeactivateComponent(*component);
        }
    }
    // Walks a copy, since hooks may change the list. A child moved elsewhere meanwhile fails the
    // parent test, its state having been refreshed by SetParent.
    const auto children = children_;
    for (const auto& child : children) {
        if (!child->IsDestroyed() && child->parent_ == this) child->RefreshActiveInHierarchy();
    }
}

// The owner is set and the component listed before activation, so Awake and OnEnable can already
// use both. On an inactive object, activation waits for RefreshActiveInHierarchy.
void GameObject::Attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(component);
    ++componentsVersion_;
    world_->NoteHierarchyChange();
    if (activeInHierarchy_) world_->ActivateComponent(*component);
}

// Caches the world pose built on the parent's, which is asked for first and may be worked out in
// turn up to the root.
const GameObject::Pose& GameObject::WorkOutWorldPose() const {
    if (parent_ == nullptr) {
        worldPose_ = {localPosition_, localRotation_, localScale_};
    } else {
        const Pose& parent = parent_->WorldPose();
        // Scales, then rotates, then moves: under an unrotated parent at x = 10 with scale 2, a
        // local x of 1 lands at 10 + 2 * 1 = 12.
        worldPose_ = {
            parent.position + parent.rotation * Vector3::Scale(parent.scale, localPosition_),
            parent.rotation * localRotation_, Vector3::Scale(parent.scale, localScale_)};
    }
    poseChanged_ = false;
    return worldPose_;
}

void GameObject::MarkPoseChanged() {
    // Relies on the rule that everything below a flagged object is flagged too. This keeps
    // repeated moves cheap, and several of them with no pose read between raise the version once.
    if (poseChanged_) return;
    poseChanged_ = true;
    ++poseVersion_;
    ++world_->poseChanges_;
    for (const auto& child : children_) child->MarkPoseChanged();
}

void GameObject::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

void GameObject::SetRotation(Quaternion rotation) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    SetLocalRotation(parent_ != nullptr ? (parent_->Rotation().Inverse() * rotation).Normalized()
                                        : rotation);
}

void GameObject::LookAt(Vector3 worldPoint, Vector3 up) {
    const Vector3 direction = worldPoint - Position();
    // A point within about a millionth of a unit gives no usable direction, so the rotation is
    // left alone.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, up));
}

Vector3 GameObject::TransformPoint(Vector3 localPoint) const {
    const Pose& pose = WorldPose();
    return pose.position + pose.rotation * Vector3::Scale(pose.scale, localPoint);
}

// Undoes TransformPoint in reverse order: move, rotation, scale. With the object unrotated at x =
// 10 and scale 2, world 12 gives (12 - 10) / 2 = 1.
Vector3 GameObject::InverseTransformPoint(Vector3 worldPoint) const {
    const Pose& pose = WorldPose();
    const Vector3 unrotated = pose.rotation.Inverse() * (worldPoint - pose.position);
    const Vector3 scale = pose.scale;
    // An axis of scale 0 flattens all points to one, so 0 is answered, unlike the divide in
    // SetParent, which keeps the value.
    auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y),
            divide(unrotated.z, scale.z)};
}

int GameObject::SiblingIndex() const {
    // The cast is needed only because SiblingList is not const; nothing is changed through it.
    const auto& list = const_cast<GameObject*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int current = SiblingIndex();
    // Out-of-range values go to the nearest end: 99 in a list of 4 becomes 3.
    const int target = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (current == target) return;
    auto self = list[static_cast<size_t>(current)];
    list.erase(list.begin() + current);
    // The target is the final position, counted after the removal: moving A to 2 in A B C D leaves
    // B C D, then gives B C A D.
    list.insert(list.begin() + target, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void GameObject::SendMessage(std::string_view message, const std::any& argument) {
    // A copy, so handlers may add or remove components; those added now miss this message. The
    // object's active state is not checked here, unlike in BroadcastMessage.
    const auto components = components_;
    for (const auto& component : components) {
        if (!component->IsDestroyed()) component->HandleMessage(message, argument);
    }
}

void GameObject::BroadcastMessage(std::string_view message, const std::any& argument) {
    // Tested at each level, so an inactive child shuts out its whole branch. The object's own
    // components hear the message before its children do.
    if (!activeInHierarchy_) return;
    SendMessage(message, argument);
    const auto children = children_;
    for (const auto& child : children) {
        if (!child->IsDestroyed()) child->BroadcastMessage(message, argument);
    }
}

}  // namespace vantorra::engine
