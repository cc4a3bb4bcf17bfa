// CanvasWalk: visits every active widget object of the world's canvases in drawing order, with the
// group alpha, interactability, pointer blocking and clip rectangle that apply to it. The painter
// of the front end and the event system's hit test walk the same way, so what is hit is what shows
// on top.
#pragma once

#include <functional>

#include "engine/Math.h"

namespace vantorra::engine {

class GameObject;
class World;

struct WidgetVisit {
    GameObject* object = nullptr;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;  // when true, only `clip` (screen pixels) shows and takes hits
    Rect clip;
};

// `enter` answers whether to go on into the object's children (a hit test skips whatever a mask
// hides from the point).
void WalkCanvases(const World& world, const std::function<bool(const WidgetVisit&)>& enter,
                  const std::function<void(const WidgetVisit&)>& leave = {});

}  // namespace vantorra::engine
