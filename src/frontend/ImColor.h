// Our colours (0..1 floats) as ImGui's packed 32-bit colour, with an extra alpha factor from the
// canvas group or fade the colour is drawn under.
#pragma once

#include <algorithm>

#include <imgui.h>

#include "engine/Math.h"

namespace vantorra::frontend {

inline ImU32 ToU32(engine::Color c, float alpha) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

}  // namespace vantorra::frontend
