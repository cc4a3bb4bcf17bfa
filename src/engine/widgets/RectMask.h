// RectMask: clips drawing and pointer hits of its subtree to its own rectangle (a scroll view's
// viewport).
#pragma once

#include "engine/Component.h"

namespace vantorra::engine {

class RectMask : public Component {};

}  // namespace vantorra::engine
