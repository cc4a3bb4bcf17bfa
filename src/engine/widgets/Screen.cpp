// Screen size: one process-wide value, as there is one surface.
#include "engine/widgets/Screen.h"

#include <algorithm>

namespace vantorra::engine {

namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace

int Screen::Width() {
    return gWidth;
}
int Screen::Height() {
    return gHeight;
}

void Screen::SetSize(int width, int height) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}

}  // namespace vantorra::engine
