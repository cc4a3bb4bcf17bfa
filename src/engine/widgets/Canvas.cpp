// Canvas registry, scale and the per-frame layout pass.
#include "engine/widgets/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/Screen.h"

namespace vantorra::engine {

namespace {
// Enabled canvases sit in a shared list, from which RootCanvases picks one world's roots and sorts
// them for drawing. UpdateLayouts then applies the layout groups to each root's tree.
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
long long gSerial = 0;
}  // namespace

float Canvas::ScaleFactor() const {
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.0f;
    const float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution_.x);
    const float logHeight =
        std::log2(static_cast<float>(Screen::Height()) / referenceResolution_.y);
    const float m = std::clamp(match_, 0.0f, 1.0f);
    // Blending the exponents gives a weighted geometric mean: at 2560x720 against 1280x720 the
    // logs are 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * m);
}

bool Canvas::IsRoot() const {
    for (GameObject* o = Owner()->Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

void Canvas::OnEnable() {
    // Each enable takes a new serial, so a canvas switched off and on again draws after the others
    // of its sorting order.
    serial_ = ++gSerial;
    Live().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Live(), this);
}

std::vector<Canvas*> Canvas::RootCanvases(const World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Live()) {
        if (&canvas->GetWorld() == &world && !canvas->IsDestroyed() && canvas->IsRoot()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->serial_ < b->serial_;
    });
    return roots;
}

void Canvas::UpdateLayouts(const World& world) {
    // The loop runs over a copy, so enabling or disabling a canvas during layout does not
    // invalidate its iterators.
    for (Canvas* canvas : RootCanvases(world)) LayoutGroup::ApplyTree(*canvas->Owner());
}

}  // namespace vantorra::engine
